// The retro-hardware form of the continuous crusher: the sample-and-hold clock and the
// gliding grid of PoarkViark, with Hard crossfading from linear steps (1) to steps on a
// mu-law curve (0), which keeps more resolution for quiet signals, while softening each
// step of the held signal with the raw input; Dry/Wet mixes with the input.
#pragma once

#include "LoFiStages.h"

namespace taviromnivar::PoarkViark2
{
inline constexpr EffectParam kParams[] = {numberParam("Rate", "", 1.0f), numberParam("Rez", "", 1.0f),
                                          numberParam("Hard", "", 1.0f), numberParam("Dry/Wet", "", 1.0f)};

class PoarkViark2 : public EffectFrame<PoarkViark2, kParams>
{
public:
    static constexpr const char* effectName = "PoarkViark2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kRate,
        kRez,
        kHard,
        kDryWet,
        kParamCount
    };

    // What the step blend of one channel remembers: the previous input and the previous
    // frame's hold output.
    struct StepBlend
    {
        double hardInput = 0.0;
        double hardHeld = 0.0;
    };

    lofi::HoldClock clock;
    StepBlend blendL;
    StepBlend blendR;
};
} // namespace taviromnivar::PoarkViark2
