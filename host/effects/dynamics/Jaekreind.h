// A linked compressor that keeps or exaggerates the deep bass when pushed: the bass of
// each channel is taken out before the gain computer and added back after it, scaled by
// the smoothed bass of both channels together.
#pragma once

#include "DynamicsFrame.h"

namespace taviromnivar::Jaekreind
{
void trimText(float value, char* text);

inline constexpr EffectParam kParams[] = {
    numberParam("Jaekreind", " ", 0.0f),
    decibelGainParam("Output Trim", "dB", 1.0f, trimText),
};

class Jaekreind : public EffectFrame<Jaekreind, kParams>
{
public:
    static constexpr const char* effectName = "Jaekreind";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kJaekreind,
        kOutputTrim,
        kParamCount
    };

    double gainSpeed = 10000.0;
    double gainValue = 1.0;
    double drivenBy = 0.0; // the drive the gain computer's value stands for
    double envelopeL = 0.0;
    double envelopeR = 0.0;
    double bassFilterL = 0.0;
    double bassSmoothL = 0.0;
    double bassFilterR = 0.0;
    double bassSmoothR = 0.0;
    double bassFilterMid = 0.0;
    double midSmooth1 = 0.0;
    double midSmooth2 = 0.0;
};
} // namespace taviromnivar::Jaekreind
