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
    // The filter type of the glide's end, once there is one.
    int glideType = 0;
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
    // The setting the glide starts from: the end of the last one.
    const double fromFrequency = biquad[kSectionFreq];
    const double fromQ = biquad[kSectionQ];
    startRamp(biquad, filterType, frequency, q);
    const double frames = sampleFrames;
    // While the coefficients glide, the states are carried to each frame's coefficients as
    // where they stand within what the input gives them: left at the weights of the frame
    // before, a glide from near the top of the band to the bottom at a high Q swelled far
    // above either setting and rang on after the input. A glide of the frequency or the Q
    // within one type passes through the sections of that type between the two settings;
    // a change of the type glides the coefficients.
    const bool glides = rampMoves(biquad);
    GlidingSpread spread;
    if (glides) spread.startAt(workingCoefficients(biquad));
    const bool designed = glides && glideType == filterType && filterType >= kLowpass &&
                          filterType <= kNotch && fromFrequency > 0.0 && fromQ > 0.0;
    glideType = filterType;

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR, int32 framesLeft)
        {
            const double t = static_cast<double>(framesLeft) / frames;
            rampCoefficients(biquad, t);
            if (glides)
            {
                if (designed)
                    designedGlideAt(filterType, fromFrequency, frequency, fromQ, q, t)
                        .storeTo(&biquad[kSectionA0]);
                const TransposedCarry carry = spread.carryTo(workingCoefficients(biquad));
                if (carry.moves)
                {
                    carry.apply(biquad[kRampLeft], biquad[kRampLeft + 1]);
                    carry.apply(biquad[kRampRight], biquad[kRampRight + 1]);
                }
            }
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
