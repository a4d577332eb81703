// Continuously variable sample-rate and bit-resolution reduction: a sample-and-hold
// clock captures the input (interpolated at the crossing instant and softened against
// the previous held value on the capture frame) at a rate set by Rate, and Rez moves
// each output away from zero onto a grid and scales it down by the grid step. Both
// glide per sample.
#pragma once

#include "LoFiStages.h"

namespace taviromnivar::PoarkViark
{
inline constexpr EffectParam kParams[] = {numberParam("Rate", "", 1.0f), numberParam("Rez", "", 1.0f)};

class PoarkViark : public EffectFrame<PoarkViark, kParams>
{
public:
    static constexpr const char* effectName = "PoarkViark";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kRate,
        kRez,
        kParamCount
    };

    lofi::HoldClock clock;
};
} // namespace taviromnivar::PoarkViark
