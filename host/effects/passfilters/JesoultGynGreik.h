// A gliding lowpass or bandpass section whose direct input gain follows the signal: a0
// (and with it a2) is scaled by (1 + input x depth) each sample and held to a magnitude
// of 1, so large positive half-waves pass with more gain than negative ones. The mix can
// add the filtered signal to the dry one or subtract it.
#pragma once

#include "PassFilterFrame.h"

namespace taviromnivar::JesoultGynGreik
{
using namespace passfilters;

enum
{
    kType,
    kFreq,
    kQ,
    kNonLin,
    kInvWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Type", "", 0.0f),
    numberParam("Freq", "", 0.5f, freqDisplay, freqFromText),
    numberParam("Q", "", 0.7071f, qDisplay, qFromText),
    numberParam("NonLin", "", 0.0f),
    numberParam("Inv/Wet", "", 1.0f, invWetDisplay, invWetFromText),
};

class JesoultGynGreik : public EffectFrame<JesoultGynGreik, kParams>
{
public:
    static constexpr const char* effectName = "JesoultGynGreik";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // One channel's section update with the signal-following direct gain.
    static double followingSection(const BiquadRampStage& c, double* s, double x, double depth,
                                   bool bandpass);

    BiquadRampStage biquad{};
};

inline double JesoultGynGreik::followingSection(const BiquadRampStage& c, double* s, double x, double depth,
                                                bool bandpass)
{
    double g = std::fabs((x * depth + 1.0) * c[kSectionA0]);
    if (g > 1.0) g = 1.0;
    const double y = g * x + s[0];
    s[0] = (c[kSectionA1] * x - y * c[kSectionB1]) + s[1];
    s[1] = (bandpass ? -g : g) * x - y * c[kSectionB2];
    return y;
}

template <typename T> void JesoultGynGreik::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const bool bandpass = param[kType] > 0.5f;
    double frequency = (floatCube(param[kFreq]) * 0.9999 + 0.0001) * 0.499;
    if (frequency < 0.0001) frequency = 0.0001;
    double q = floatCube(param[kQ]) * 29.99 + 0.01;
    if (q < 0.0001) q = 0.0001;
    const double depth = std::pow(static_cast<double>(param[kNonLin]), 2.0);
    const double wet = static_cast<double>(param[kInvWet]) * 2.0 - 1.0;
    startRamp(biquad, bandpass ? kBandpass : kLowpass, frequency, q);
    const double frames = sampleFrames;

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR, int32 framesLeft)
        {
            rampCoefficients(biquad, static_cast<double>(framesLeft) / frames);
            const double xL = sampleL;
            const double xR = sampleR;
            const double yL = followingSection(biquad, &biquad[kRampLeft], xL, depth, bandpass);
            const double yR = followingSection(biquad, &biquad[kRampRight], xR, depth, bandpass);
            if (wet > 0.0)
            {
                sampleL = yL * wet + (1.0 - wet) * xL;
                sampleR = yR * wet + (1.0 - wet) * xR;
            }
            else
            {
                sampleL = yL * wet + xL;
                sampleR = yR * wet + xR;
            }
        },
        kSilencingFrame);
}
} // namespace taviromnivar::JesoultGynGreik
