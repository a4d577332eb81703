// One second-order Butterworth low-pass section above the audio band: 24 kHz, or 21 kHz
// at rates below 88 kHz.
#pragma once

#include "BrightnessCommon.h"
#include "BrightnessFrame.h"

namespace taviromnivar::GoaliriatTrouk
{
class GoaliriatTrouk : public EffectFrame<GoaliriatTrouk, brightness::kNoParams>
{
public:
    static constexpr const char* effectName = "GoaliriatTrouk";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    std::array<brightness::DirectFormStage, 1> stages{};
};
} // namespace taviromnivar::GoaliriatTrouk
