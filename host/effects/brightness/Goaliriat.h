// A clean tenth-order low-pass at 20 kHz: five second-order sections whose Q values
// make up the whole filter, run on each channel.
#pragma once

#include "BrightnessCommon.h"
#include "BrightnessFrame.h"

namespace taviromnivar::Goaliriat
{
class Goaliriat : public EffectFrame<Goaliriat, brightness::kNoParams>
{
public:
    static constexpr const char* effectName = "Goaliriat";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // stageA to stageE, in the order they run.
    std::array<brightness::DirectFormStage, 5> stages{};
};
} // namespace taviromnivar::Goaliriat
