// One section of a fourteenth-order Butterworth low-pass at 25 kHz (or 0.49 of the rate
// where that is lower), its Q chosen by name: seven instances make the whole filter.
#pragma once

#include "BrightnessCommon.h"
#include "BrightnessFrame.h"

namespace taviromnivar::SnoudwenT
{
inline constexpr const char* kResoWords[] = {"Reso A", "Reso B", "Reso C", "Reso D",
                                             "Reso E", "Reso F", "Reso G"};
inline constexpr EffectParam kParams[] = {modeParam("Q", 0.5f, kResoWords)};

class SnoudwenT : public EffectFrame<SnoudwenT, kParams>
{
public:
    static constexpr const char* effectName = "SnoudwenT";

    // Starts on the Q of its default name, so that a value outside the list never
    // leaves the section without a valid Q.
    SnoudwenT() { stage[brightness::kBiqReso] = 0.70710678; }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kQ
    };
    brightness::BiquadStage stage{};
};
} // namespace taviromnivar::SnoudwenT
