// A distorted digital band-pass: each stage drives its input, limits the filter sum
// near a quarter turn, feeds back the sine of the limited value and passes the limited
// value on, scaled down by the square root of the frequency.
#pragma once

#include "TFilterCommon.h"

namespace taviromnivar::TSnotux
{
using namespace xyzfilters;
using namespace xyzfilters::tseries;

inline constexpr const auto& kParams = kMidFreqParams;

class TSnotux : public TFilter<TSnotux, kMidFreqParams>
{
public:
    static constexpr const char* effectName = "TSnotux";
    static constexpr Response kResponse = Response::bandPass;
    static constexpr double kFreqPower = 4.0;
    static constexpr double kLowestFraction = 5e-5;

    static double drive(double f, double nuke) { return f * nuke * 37.0 + 0.768; }

    static StereoPair stage(DirectPairMemory& m, const Coefficients& c, StereoPair p, const Block& block,
                            std::size_t)
    {
        const StereoPair x = p * block.drive;
        const StereoPair y = m.sum(c, x);
        const StereoPair z = limitComputedSine(y);
        m.shift(x, laneSine(z));
        return z / block.scale;
    }
};
} // namespace taviromnivar::TSnotux
