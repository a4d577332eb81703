// A distorted digital high-pass: no saturation curve at all, but every stage clips its
// filter sum at a level that falls as "Freq" and "Nuke" rise, and feeds the clipped
// value back.
#pragma once

#include "TFilterCommon.h"
#include "host/LibraryMath.h"

namespace taviromnivar::TBoagraem
{
using namespace xyzfilters;
using namespace xyzfilters::tseries;

inline constexpr const auto& kParams = kTopFreqParams;

class TBoagraem : public TFilter<TBoagraem, kTopFreqParams>
{
public:
    static constexpr const char* effectName = "TBoagraem";
    static constexpr Response kResponse = Response::highPass;
    static constexpr double kFreqPower = 5.0;
    static constexpr double kLowestFraction = 0.001;

    static double drive(double, double) { return 1.0; }

    // 1 − sqrt(freq) × nuke, the product formed in single precision.
    static double clipLevel(float freq, float nuke)
    {
        const float product = std::sqrt(freq) * nuke;
        return 1.0 - static_cast<double>(product);
    }

    // Its output memories are clipped values.
    static double memoryBound(const Block& block) { return block.clip; }

    static StereoPair stage(DirectPairMemory& m, const Coefficients& c, StereoPair p, const Block& block,
                            std::size_t)
    {
        const StereoPair y = m.sum(c, p);
        const StereoPair z = bounded(y, -block.clip, block.clip);
        m.shift(p, z);
        return z;
    }
};
} // namespace taviromnivar::TBoagraem
