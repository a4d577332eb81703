// A distorted digital low-pass: each stage multiplies its filter sum by a drive that
// grows with the square of the frequency, limits it near a quarter turn, feeds back
// the sine of the limited value and passes the limited value on, scaled down.
#pragma once

#include "TFilterCommon.h"

namespace taviromnivar::TVaebliand
{
using namespace xyzfilters;
using namespace xyzfilters::tseries;

inline constexpr const auto& kParams = kTopFreqParams;

class TVaebliand : public TFilter<TVaebliand, kTopFreqParams>
{
public:
    static constexpr const char* effectName = "TVaebliand";
    static constexpr Response kResponse = Response::lowPass;
    static constexpr double kFreqPower = 2.0;
    static constexpr double kLowestFraction = 0.001;

    static double drive(double f, double nuke) { return f * f * nuke * 32.0 + 1.0; }

    static StereoPair stage(DirectPairMemory& m, const Coefficients& c, StereoPair p, const Block& block,
                            std::size_t)
    {
        const StereoPair y = m.sum(c, p) * block.drive;
        const StereoPair z = limitComputedSine(y);
        m.shift(p, laneSine(z));
        return z / block.scale;
    }
};
} // namespace taviromnivar::TVaebliand
