// A distorted digital notch, less glitchy than its siblings: the saturation sits in
// front of each stage (a sine of the limited input, driven harder from the second stage
// on), the filters themselves stay linear, and the cascade is folded through one more
// sine at the end.
#pragma once

#include "TFilterCommon.h"

namespace taviromnivar::TPapulm
{
using namespace xyzfilters;
using namespace xyzfilters::tseries;

inline constexpr const auto& kParams = kTopFreqParams;

class TPapulm : public TFilter<TPapulm, kTopFreqParams>
{
public:
    static constexpr const char* effectName = "TPapulm";
    static constexpr Response kResponse = Response::notch;
    static constexpr double kFreqPower = 3.0;
    static constexpr double kLowestFraction = 0.0003;

    static double drive(double, double nuke) { return 2.0 * nuke * nuke * nuke + 1.0; }

    // Its output memories are plain sums.
    static double memoryBound(const Block&) { return std::numeric_limits<double>::infinity(); }

    static StereoPair stage(DirectPairMemory& m, const Coefficients& c, StereoPair p, const Block& block,
                            std::size_t k)
    {
        const StereoPair x =
            k == 0 ? laneSine(limitComputedSine(p)) : laneSine(limitComputedSine(p * block.drive));
        return m.step(c, x);
    }

    static StereoPair afterCascade(StereoPair p) { return laneSine(limitComputedSine(p)); }
};
} // namespace taviromnivar::TPapulm
