// A one-knob slew clipper whose limit per sample shrinks as the level grows, following
// the cosine of the squared previous output: a tape-bias style treble loss on loud
// material.
#pragma once

#include "BrightnessFrame.h"

namespace taviromnivar::Hybros
{
inline constexpr EffectParam kParams[] = {numberParam("Hybros", "", 0.5f)};

class Hybros : public EffectFrame<Hybros, kParams>
{
public:
    static constexpr const char* effectName = "Hybros";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kAmount
    };
    // The previous output of each channel, held within −1 to 1.
    double lastSampleL = 0.0;
    double lastSampleR = 0.0;
};
} // namespace taviromnivar::Hybros
