// The adjustable form of the predictive golden-ratio slew clipper: how many of the ten
// stages run, how hard a caught sample is pulled back ("Halo"), and a mix that reaches
// from the clipped signal through the dry one to the inverted difference.
#pragma once

#include "BrightnessFrame.h"

namespace taviromnivar::PlozezzKwelm
{
inline constexpr EffectParam kParams[] = {numberParam("Slew", "", 0.0f), numberParam("Depth", "", 1.0f),
                                          numberParam("Halo", "", 0.16f), numberParam("Inv/Wet", "", 1.0f)};

class PlozezzKwelm : public EffectFrame<PlozezzKwelm, kParams>
{
public:
    static constexpr const char* effectName = "PlozezzKwelm";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);
    template <typename T> void runBlock(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kSlew,
        kDepth,
        kHalo,
        kInvWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);
    enum
    {
        kLastL,
        kLastR,
        kPrevL,
        kPrevR,
        kThreshold,
        kStageSlots
    };
    double clipStages[10][kStageSlots] = {};
};
} // namespace taviromnivar::PlozezzKwelm
