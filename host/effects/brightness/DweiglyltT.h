// One section of a tenth-order Butterworth low-pass at 21 kHz, its Q chosen by name:
// five instances set to the five names make the whole filter.
#pragma once

#include "BrightnessCommon.h"
#include "BrightnessFrame.h"

namespace taviromnivar::DweiglyltT
{
inline constexpr const char* kResoWords[] = {"Reso A", "Reso B", "Reso C", "Reso D", "Reso E"};
inline constexpr EffectParam kParams[] = {modeParam("Q", 0.5f, kResoWords)};

class DweiglyltT : public EffectFrame<DweiglyltT, kParams>
{
public:
    static constexpr const char* effectName = "DweiglyltT";

    DweiglyltT() { stage[brightness::kBiqReso] = 0.7071; }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kQ,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);
    brightness::BiquadStage stage{};
};
} // namespace taviromnivar::DweiglyltT
