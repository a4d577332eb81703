// Ten golden-ratio slew clip stages that each clamp against a prediction following the
// stage's own recent motion, and pull a caught sample back towards it with different
// weights upward and downward.
#pragma once

#include "BrightnessFrame.h"

namespace taviromnivar::SuniasKwelm
{
inline constexpr EffectParam kParams[] = {numberParam("Slew", "", 0.0f)};

class SuniasKwelm : public EffectFrame<SuniasKwelm, kParams>
{
public:
    static constexpr const char* effectName = "SuniasKwelm";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);
    template <typename T> void runBlock(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kSlew
    };
    // Per stage: last output and motion memory of each channel, then the threshold.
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
} // namespace taviromnivar::SuniasKwelm
