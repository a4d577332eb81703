// Two second-order Butterworth low-pass sections above the audio band: 24 and 22 kHz,
// or 21 and 20 kHz at rates below 88 kHz.
#pragma once

#include "BrightnessCommon.h"
#include "BrightnessFrame.h"

namespace taviromnivar::GoaliriatHil
{
class GoaliriatHil : public EffectFrame<GoaliriatHil, brightness::kNoParams>
{
public:
    static constexpr const char* effectName = "GoaliriatHil";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    std::array<brightness::DirectFormStage, 2> stages{};
};
} // namespace taviromnivar::GoaliriatHil
