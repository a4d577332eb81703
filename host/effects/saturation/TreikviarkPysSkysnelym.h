// A two-band distortion: each channel is split at an adjustable frequency, each band
// gets its own gain and sine knee, and the bands are mixed back by two matrix weights.
// This runs on a short average of the input and on the raw input; what the shaping
// adds passes an alternating two-state section and joins the kept raw input.
#pragma once

#include "SaturationFrame.h"

namespace taviromnivar::TreikviarkPysSkysnelym
{
inline double gainDisplay(double v)
{
    return v * 48.0;
}
inline double gainFromText(double x)
{
    return x / 48.0;
}
inline double outputDisplay(double v)
{
    return (v - 1.0) * 48.0;
}
inline double outputFromText(double x)
{
    return x / 48.0 + 1.0;
}

inline constexpr EffectParam kParams[] = {
    numberParam("Freqcy", "", 0.5f),
    numberParam("H Gain", "dB", 0.0f, gainDisplay, gainFromText),
    numberParam("L Gain", "dB", 0.0f, gainDisplay, gainFromText),
    numberParam("H Hard", "", 0.0f),
    numberParam("L Hard", "", 0.0f),
    numberParam("H Mtrx", "", 1.0f),
    numberParam("L Mtrx", "", 1.0f),
    numberParam("Stable", "", 1.0f),
    numberParam("Output", "dB", 0.75f, outputDisplay, outputFromText),
};

class TreikviarkPysSkysnelym : public EffectFrame<TreikviarkPysSkysnelym, kParams>
{
public:
    static constexpr const char* effectName = "TreikviarkPysSkysnelym";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kFreqcy,
        kHGain,
        kLGain,
        kHHard,
        kLHard,
        kHMtrx,
        kLMtrx,
        kStable,
        kOutput,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    struct Channel
    {
        double history[3] = {}; // the three previous inputs, oldest first
        double flipStateA = 0.0;
        double flipStateB = 0.0;
        double flipCoefficient = 0.915965594177219;
        double averageCoefficient = 0.041421356237309505;
        double lowpassAveraged = 0.0;
        double lowpassRaw = 0.0;
    };

    Channel stateL;
    bool flip = false;
    Channel stateR;
};
} // namespace taviromnivar::TreikviarkPysSkysnelym
