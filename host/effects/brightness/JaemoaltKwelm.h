// Ten chained slew clip stages whose thresholds grow by the golden ratio from the last
// stage to the first: large steps are caught early by a loose stage, fine ones late by
// a tight one. Each stage clamps against its own previous output.
#pragma once

#include "BrightnessFrame.h"

namespace taviromnivar::JaemoaltKwelm
{
inline constexpr EffectParam kParams[] = {numberParam("Slew", "", 0.0f)};

class JaemoaltKwelm : public EffectFrame<JaemoaltKwelm, kParams>
{
public:
    static constexpr const char* effectName = "JaemoaltKwelm";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);
    template <typename T> void runBlock(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kSlew
    };
    // Per stage: the previous left output, the previous right output, the threshold.
    enum
    {
        kLastL,
        kLastR,
        kThreshold,
        kStageSlots
    };
    double clipStages[10][kStageSlots] = {};
};
} // namespace taviromnivar::JaemoaltKwelm
