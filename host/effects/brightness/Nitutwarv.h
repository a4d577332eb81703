// A fourteenth-order Butterworth low-pass at 25 kHz (or 0.49 of the rate where that is
// lower): seven second-order sections, highest Q first, run on each channel.
#pragma once

#include "BrightnessCommon.h"
#include "BrightnessFrame.h"

namespace taviromnivar::Nitutwarv
{
class Nitutwarv : public EffectFrame<Nitutwarv, brightness::kNoParams>
{
public:
    static constexpr const char* effectName = "Nitutwarv";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // stageA to stageG, in the order they run.
    std::array<brightness::BiquadStage, 7> stages{};
};
} // namespace taviromnivar::Nitutwarv
