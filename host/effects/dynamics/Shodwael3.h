// A compressor that one control morphs from an expander, through the untouched signal,
// to a feedback compressor; its gain follows block averages of a peak envelope of both
// channels, and the output passes an odd polynomial saturator.
#pragma once

#include "DynamicsFrame.h"

namespace taviromnivar::Shodwael3
{
inline constexpr EffectParam kParams[] = {
    numberParam("Thresh", "", 1.0f),
    numberParam("Attack", "", 0.382f),
    numberParam("Release", "", 0.618f),
    numberParam("Inv/Wet", "", 1.0f),
};

class Shodwael3 : public EffectFrame<Shodwael3, kParams>
{
public:
    static constexpr const char* effectName = "Shodwael3";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kThresh,
        kAttack,
        kRelease,
        kInvWet,
        kParamCount
    };

    double controlNewest = 0.0;
    double controlMiddle = 0.0;
    double controlOldest = 0.0;
    double peakAccumulator = 0.0;
    double curvePhase = 0.0;
    double envelope = 0.0;
    double gainValue = 0.0;
};
} // namespace taviromnivar::Shodwael3
