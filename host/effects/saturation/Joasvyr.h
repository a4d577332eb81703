// The smoothest distortion: sin(x |x|) / |x| on each channel, linear for quiet material,
// peaking near 0.851 and folding back beyond.
#pragma once

#include "SaturationCurves.h"
#include "SaturationFrame.h"
#include "host/FrameChunks.h"

namespace taviromnivar::Joasvyr
{
class Joasvyr : public EffectFrame<Joasvyr, saturation::kNoParams>
{
public:
    static constexpr const char* effectName = "Joasvyr";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        // Both channels side by side, one lane each, from the guard to the dither (in the AVX
        // build where the processor has it).
        processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                        [](StereoPair& frame) { frame = saturation::foldingSine(frame); });
    }
};
} // namespace taviromnivar::Joasvyr
