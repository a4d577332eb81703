// The smoothest distortion: sin(x |x|) / |x| on each channel, linear for quiet material,
// peaking near 0.851 and folding back beyond.
#pragma once

#include "SaturationCurves.h"

namespace taviromnivar::Joasvyr
{
class Joasvyr : public EffectFrame<Joasvyr, saturation::kNoParams>
{
public:
    static constexpr const char* effectName = "Joasvyr";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        saturation::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                     [](double& sampleL, double& sampleR)
                                     {
                                         sampleL = saturation::foldingSine(sampleL);
                                         sampleR = saturation::foldingSine(sampleR);
                                     });
    }
};
} // namespace taviromnivar::Joasvyr
