// A loud clipper with fixed settings that hides the edge of hard clipping under a
// little noise drawn from the channel's seed; one frame late, no guard, no dither.
#pragma once

#include "SaturationCurves.h"

namespace taviromnivar::HorkTus3
{
class HorkTus3 : public EffectFrame<HorkTus3, saturation::kNoParams>
{
public:
    static constexpr const char* effectName = "HorkTus3";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        using namespace saturation;
        const NoiseClipSettings settings{0.9085097, 0.94, 0.076, clipSpacing(overallScale(sampleRate))};
        processFrames<T>(
            inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
            [&](double& sampleL, double& sampleR)
            {
                sampleL = noiseClipStage(sampleL, memoryL, settings, ditherSeedL);
                sampleR = noiseClipStage(sampleR, memoryR, settings, ditherSeedR);
            },
            kSeedStepOnlyFrame);
    }

protected:
    saturation::ClipMemory memoryL;
    saturation::ClipMemory memoryR;
};
} // namespace taviromnivar::HorkTus3
