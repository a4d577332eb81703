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

    static double stage(DirectBiquadStage& stage, int ch, double p, const Block& block, std::size_t k)
    {
        DirectMemory& m = stage.channel[ch];
        const double x = k == 0 ? std::sin(limitSine(p)) : std::sin(limitSine(p * block.drive));
        const double y = stage.sum(x, m);
        DirectBiquadStage::shift(m, x, y);
        return y;
    }

    static double afterCascade(double p) { return std::sin(limitSine(p)); }
};
} // namespace taviromnivar::TPapulm
