// Mid/side encoder: mid on the left output, side on the right, with a tilt between
// them.
#pragma once

#include "UtilityCommon.h"
#include "host/EffectFrame.h"

namespace taviromnivar::FaelmLyl
{
enum
{
    kMidSide,
    kParamCount
};

inline constexpr EffectParam kParams[] = {numberParam("Mid/Side", " ", 0.5f)};
// A control added to only one of the enum and the table stops the build here.
static_assert(std::size(kParams) == kParamCount);

class FaelmLyl : public EffectFrame<FaelmLyl, kParams>
{
public:
    static constexpr const char* effectName = "FaelmLyl";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        // The weights are computed once per block, so a control move takes effect at the next
        // block.
        const utility::MidSideWeights w = utility::midSideWeights(param[kMidSide]);
        for (int32 i = 0; i < sampleFrames; ++i)
        {
            // Both inputs are read before either output is written, so the loop also works when
            // inputs and outputs share buffers.
            const double left = guardDenormal(static_cast<double>(inputs[0][i]), ditherSeedL);
            const double right = guardDenormal(static_cast<double>(inputs[1][i]), ditherSeedR);
            const double mid = (right + left) * w.b;
            // Equal channels cancel to a side of 0, and a signal only on the right gives a
            // negative side.
            const double side = (left - right) * w.a;
            advanceSeeds(ditherSeedL, ditherSeedR);
            outputs[0][i] = finishSample<T>(mid, ditherSeedL);
            outputs[1][i] = finishSample<T>(side, ditherSeedR);
        }
    }
};
} // namespace taviromnivar::FaelmLyl
