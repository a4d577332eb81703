// A biquad for turning the controls while audio runs: one section per channel whose
// coefficients glide linearly from their old to their new values across every block,
// without the sine/arcsine wrap, with the frequency mapped in hertz.
#pragma once

#include "SineWrapCascade.h"

namespace taviromnivar::JesoultSylt
{
using namespace passfilters;

enum
{
    kType,
    kFreq,
    kQ,
    kInvWet,
    kParamCount
};

inline constexpr auto kParams = standardControls(1.0f, 0.5f, 0.5f, 1.0f);

// The frequency stays below half the sample rate, whatever the rate.
inline constexpr double kHighestFrequency = 0.499;

class JesoultSylt : public EffectFrame<JesoultSylt, kParams>
{
public:
    static constexpr const char* effectName = "JesoultSylt";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    BiquadRampStage biquad{};
};

template <typename T> void JesoultSylt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const int filterType = filterTypeOf(param[kType]);
    double frequency = floatCube(param[kFreq]) * 20000.0 / static_cast<double>(sampleRate);
    if (frequency < 0.0001) frequency = 0.0001;
    if (frequency > kHighestFrequency) frequency = kHighestFrequency;
    double q = floatCube(param[kQ]) * 29.99 + 0.01;
    if (q < 0.0001) q = 0.0001;
    const double wet = static_cast<double>(param[kInvWet]) * 2.0 - 1.0;
    startRamp(biquad, filterType, frequency, q);
    const double frames = sampleFrames;

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR, int32 framesLeft)
        {
            rampCoefficients(biquad, static_cast<double>(framesLeft) / frames);
            double yL = sampleL;
            double yR = sampleR;
            runRampStage(biquad, yL, yR);
            if (wet < 1.0)
            {
                sampleL = (1.0 - std::fabs(wet)) * sampleL + yL * wet;
                sampleR = (1.0 - std::fabs(wet)) * sampleR + yR * wet;
            }
            else
            {
                sampleL = yL;
                sampleR = yR;
            }
        },
        kSilencingFrame);
}
} // namespace taviromnivar::JesoultSylt
