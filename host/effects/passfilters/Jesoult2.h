// A biquad filter made for sweeping: one direct-form-I section per channel, recomputed
// every frame from a frequency, Q, output level and mix that each glide to their
// targets, inside the same sine/arcsine wrap as the plain biquad. Highpass and notch
// outputs pass a short moving mean, the longer the lower the frequency.
#pragma once

#include "PassFilterFrame.h"

namespace taviromnivar::Jesoult2
{
using namespace passfilters;

enum
{
    kType,
    kFreq,
    kQ,
    kOutput,
    kInvWet,
    kParamCount
};

inline double freqDisplay(double v)
{
    return floatSquare(v) * 0.9999 + 0.0001;
}
inline double freqFromText(double x)
{
    return std::sqrt(std::max(0.0, (x - 0.0001) / 0.9999));
}
inline double qDisplay(double v)
{
    return floatSquare(v) * 49.99 + 0.01;
}
inline double qFromText(double x)
{
    return std::sqrt(std::max(0.0, (x - 0.01) / 49.99));
}

inline constexpr EffectParam kParams[] = {
    numberParam("Type", "", 1.0f, typeDisplay, typeFromText),
    numberParam("Freq", "", 0.5f, freqDisplay, freqFromText),
    numberParam("Q", "", 0.5f, qDisplay, qFromText),
    numberParam("Output", "", 1.0f),
    numberParam("Inv/Wet", "", 1.0f, invWetDisplay, invWetFromText),
};

inline constexpr int kHistory = 10;
// The highest frequency the glide may aim at: below half the sample rate at any rate.
inline constexpr double kHighestFrequency = 0.499;

// The direct-form-I section: frequency and Q last used, a0, a1, a2, b1, b2, then per
// channel the last two inputs and the last two outputs.
enum
{
    kX1L = 7,
    kX2L = 8,
    kY1L = 9,
    kY2L = 10,
    kX1R = 11,
    kX2R = 12,
    kY1R = 13,
    kY2R = 14,
};

class Jesoult2 : public EffectFrame<Jesoult2, kParams>
{
public:
    static constexpr const char* effectName = "Jesoult2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // One channel from its sine-wrapped input to its wet signal, before output and mix.
    double filterChannel(double x, int x1, double* history);

    std::array<double, 15> biquad{};
    double historyL[kHistory] = {};
    double historyR[kHistory] = {};
    double historyGain[kHistory] = {};
    double freqGlide = 0.0015;
    double qGlide = 0.001;
    double outputGlide = 1.0;
    double wetGlide = 1.0;
    // The filter type the history was last written under (0 before the first block).
    int heldType = 0;
};

template <typename T> void Jesoult2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const int filterType = filterTypeOf(param[kType]);
    const double freqSquared = floatSquare(param[kFreq]);
    const double freqTarget =
        std::min(std::max(0.0015 / scale, freqSquared * 0.39 / scale), kHighestFrequency);
    double qTarget = floatSquare(param[kQ]) * 49.99 + 0.01;
    if (qTarget < 1.0) qTarget = 1.0;
    double outputTarget = param[kOutput];
    if (filterType == kLowpass || filterType == kHighpass) outputTarget /= std::sqrt(qTarget);
    const double wetTarget = static_cast<double>(param[kInvWet]) * 2.0 - 1.0;
    double k = bilinearK(biquad[kSectionFreq]);
    double norm = bilinearNorm(k, biquad[kSectionQ]);

    const double span =
        (filterType == kLowpass || filterType == kBandpass) ? 1.0 : (1.0 - freqSquared) * 10.0;
    double remaining = span;
    for (double& gain : historyGain)
    {
        if (remaining > 1.0)
        {
            gain = 1.0;
            remaining -= 1.0;
        }
        else
        {
            gain = remaining;
            remaining = 0.0;
        }
    }
    for (double& gain : historyGain) gain /= std::max(span, 1.0);
    const double glide = scale * 1000.0;
    // The type does not glide: at a new one each channel's history, written under the old
    // type's section, is carried to the new section at the first frame, as where it stands
    // within what the input gives it. Read at the new weights, a jump from the notch to the
    // lowpass rang up to the arcsine's limit.
    //
    // The lowpass and highpass take the output down by the square root of Q, the others do
    // not; the output level glides, but the type's resonance comes at once. At a new type the
    // level is carried by the ratio of the two types' make-up, as the glide would stand had
    // the type always been the new one: a jump from the notch to the lowpass at Q 50 kept
    // the notch's level for the first milliseconds and rang the lowpass's peak up to the
    // arcsine's limit (0 dBFS where either type held gives -17).
    bool retyped = heldType != 0 && heldType != filterType;
    if (retyped)
    {
        const auto makeUp = [&](int type)
        { return (type == kLowpass || type == kHighpass) ? 1.0 / std::sqrt(qTarget) : 1.0; };
        outputGlide *= makeUp(filterType) / makeUp(heldType);
    }
    heldType = filterType;

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const BiquadCoefficients before = workingCoefficients(biquad);
            const double dryL = sampleL;
            const double dryR = sampleR;
            const double rate = (freqTarget > freqGlide ? 500000.0 : 50000.0) / qGlide * scale;
            freqGlide = (freqGlide * rate + freqTarget) / (rate + 1.0);
            qGlide = (qGlide * glide + qTarget) / (glide + 1.0);
            outputGlide = (outputGlide * glide + outputTarget) / (glide + 1.0);
            wetGlide = (glide * wetGlide + wetTarget) / (glide + 1.0);

            bool stored = false;
            if (biquad[kSectionFreq] != freqGlide)
            {
                biquad[kSectionFreq] = freqGlide;
                k = bilinearK(freqGlide);
                stored = true;
            }
            if (biquad[kSectionQ] != qGlide)
            {
                biquad[kSectionQ] = qGlide;
                stored = true;
            }
            if (stored) norm = bilinearNorm(k, biquad[kSectionQ]);
            sectionCoefficientsFrom(filterType, k, norm, biquad[kSectionQ], &biquad[kSectionA0]);
            if (retyped)
            {
                const BiquadCoefficients after = workingCoefficients(biquad);
                carryDirectHistory(before, after, biquad[kX1L], biquad[kX2L], biquad[kY1L], biquad[kY2L]);
                carryDirectHistory(before, after, biquad[kX1R], biquad[kX2R], biquad[kY1R], biquad[kY2R]);
                retyped = false;
            }

            double outL = filterChannel(std::sin(dryL), kX1L, historyL);
            double outR = filterChannel(std::sin(dryR), kX1R, historyR);
            if (outputGlide < 1.0)
            {
                outL *= outputGlide;
                outR *= outputGlide;
            }
            if (wetGlide < 1.0)
            {
                outL = outL * wetGlide + (1.0 - std::fabs(wetGlide)) * dryL;
                outR = outR * wetGlide + (1.0 - std::fabs(wetGlide)) * dryR;
            }
            sampleL = outL;
            sampleR = outR;
        },
        kSilencingFrame);
}
} // namespace taviromnivar::Jesoult2
