// Pieces that several utility effects share: safe number conversions, the smoothed
// fader of the two high-resolution gains, the five-way trim stage and the bit-shift
// volume/pan stage.
#pragma once

#include "host/EffectConventions.h"
#include "host/EffectFrame.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::utility
{
// The gain of DugiakHeir and DugiakGik: a dB setting chased by a one-pole filter that
// lengthens while the control keeps moving, times a smoothed linear multiplier.
struct SmoothedFader
{
    double gainSmoothed = -90.0;   // below -60: not started
    double gainSettingDb = -90.0;  // the setting last taken over
    double outputSmoothed = -90.0; // negative: not started
    double smoothingLength = 350.0;

    double target = 1.0; // 10^(gainSettingDb / 20), the same for every sample of a block
    double fade = 1.0;

    void startBlock(float gain, float fadeParam)
    {
        const double gainDb = static_cast<double>(gain) * 80.0 - 40.0;
        if (gainSettingDb != gainDb)
        {
            smoothingLength *= 2.0;
            gainSettingDb = gainDb;
        }
        if (smoothingLength > 2500.0) smoothingLength = 2500.0;
        if (gainSmoothed < -60.0) gainSmoothed = std::pow(10.0, gainDb / 20.0);
        fade = static_cast<double>(fadeParam);
        if (outputSmoothed < 0.0) outputSmoothed = fade;
        target = std::pow(10.0, gainSettingDb / 20.0);
    }

    // One sample's gain; the multiplier follows with a one-pole of fadeLength samples.
    double next(double fadeLength)
    {
        smoothingLength = smoothingLength * 0.9999 - 0.01;
        if (smoothingLength < 350.0) smoothingLength = 350.0;
        gainSmoothed = (smoothingLength * gainSmoothed + target) / (smoothingLength + 1.0);
        outputSmoothed = (fadeLength * outputSmoothed + fade) / (fadeLength + 1.0);
        return outputSmoothed * gainSmoothed;
    }
};

template <typename T>
void processFader(SmoothedFader& fader, double fadeLength, uint32& seedL, uint32& seedR, T** inputs,
                  T** outputs, int32 sampleFrames)
{
    for (int32 i = 0; i < sampleFrames; ++i)
    {
        const double gain = fader.next(fadeLength);
        const T rawL = inputs[0][i];
        const T rawR = inputs[1][i];
        const double left = guardDenormal(static_cast<double>(rawL), seedL);
        const double right = guardDenormal(static_cast<double>(rawR), seedR);
        if (gain == 1.0)
        {
            // Unity passes the samples as they came, guard and dither untouched.
            outputs[0][i] = rawL;
            outputs[1][i] = rawR;
            continue;
        }
        advanceSeeds(seedL, seedR);
        outputs[0][i] = finishSample<T>(left * gain, seedL);
        outputs[1][i] = finishSample<T>(right * gain, seedR);
    }
}

// Left, right, mid, side and master trims in dB over +/- halfRange.
template <typename T>
void processTrim(const float* params, double fullRange, double halfRange, uint32& seedL, uint32& seedR,
                 T** inputs, T** outputs, int32 sampleFrames)
{
    double gains[5];
    for (int p = 0; p < 5; ++p)
        gains[p] = std::pow(10.0, (static_cast<double>(params[p]) * fullRange - halfRange) / 20.0);
    const double masterGain = gains[4];
    const double leftGain = gains[0] * (masterGain * 0.5);
    const double rightGain = gains[1] * (masterGain * 0.5);
    const double midGain = gains[2];
    const double sideGain = gains[3];

    for (int32 i = 0; i < sampleFrames; ++i)
    {
        const double left = guardDenormal(static_cast<double>(inputs[0][i]), seedL);
        const double right = guardDenormal(static_cast<double>(inputs[1][i]), seedR);
        const double mid = (right + left) * midGain;
        const double side = (left - right) * sideGain;
        const double outL = (side + mid) * leftGain;
        const double outR = (mid - side) * rightGain;
        advanceSeeds(seedL, seedR);
        outputs[0][i] = finishSample<T>(outL, seedL);
        outputs[1][i] = finishSample<T>(outR, seedR);
    }
}

// The five trims of a stereo stage, left, right, mid, side and master, each over
// FullRange decibels centred on 0 (HalfRange below to HalfRange above).
template <double FullRange, double HalfRange> double trimShown(double v)
{
    return v * FullRange - HalfRange;
}
template <double FullRange, double HalfRange> double trimTyped(double x)
{
    return (x + HalfRange) / FullRange;
}
template <double FullRange, double HalfRange>
inline constexpr EffectParam kTrimParams[] = {
    numberParam("Left", "dB", 0.5f, trimShown<FullRange, HalfRange>, trimTyped<FullRange, HalfRange>),
    numberParam("Right", "dB", 0.5f, trimShown<FullRange, HalfRange>, trimTyped<FullRange, HalfRange>),
    numberParam("Mid", "dB", 0.5f, trimShown<FullRange, HalfRange>, trimTyped<FullRange, HalfRange>),
    numberParam("Side", "dB", 0.5f, trimShown<FullRange, HalfRange>, trimTyped<FullRange, HalfRange>),
    numberParam("Master", "dB", 0.5f, trimShown<FullRange, HalfRange>, trimTyped<FullRange, HalfRange>),
};

// An effect that is the five trims and nothing else; the trim effects differ only in
// their range.
template <class Derived, double FullRange, double HalfRange>
class TrimEffect : public EffectFrame<Derived, kTrimParams<FullRange, HalfRange>>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        processTrim(this->param, FullRange, HalfRange, this->ditherSeedL, this->ditherSeedR, inputs, outputs,
                    sampleFrames);
    }
};

// The weights of the mid/side pair: a = 2A for one signal, b = 2 - a for the other,
// both 1 at the centre.
struct MidSideWeights
{
    double a = 1.0;
    double b = 1.0;
};

inline MidSideWeights midSideWeights(float value)
{
    const double amount = static_cast<double>(value);
    const double a = amount + amount;
    return {a, 2.0 - a};
}

// An attenuation in whole bits, -2 (x4) to 16, and 17 for silence.
inline double shiftToGain(int shift)
{
    if (shift <= -2) return 4.0;
    if (shift >= 17) return 0.0;
    return std::ldexp(1.0, -shift);
}

struct ShiftFactors
{
    double toLeft = 1.0;
    double toRight = 1.0;
};

// One volume/pan stage built only of powers of two: a reciprocal volume law in whole
// bits, and pan steps on the far side once the pan leaves the centre quarter.
inline ShiftFactors volumePanStage(double volume, double pan)
{
    // Counts of 20 or more already mean silence, so larger ones are cut there rather
    // than overflow the integer on a near-zero divisor.
    constexpr double kBitsLimit = 100.0;
    const double g = volume * 0.5 + 0.05;
    int volumeBits = 20;
    if (g > 0.0) volumeBits = floorToInt(std::min(1.0 / g, kBitsLimit));
    const double p = pan * 2.0 - 1.0;
    const double q = 1.0 - std::fabs(p);
    int panBits = 20;
    if (q > 0.0) panBits = floorToInt(std::min(1.0 / q, kBitsLimit));
    int toLeft = volumeBits - 3;
    int toRight = volumeBits - 3;
    if (p > 0.25) toLeft += panBits;
    if (p < -0.25) toRight += panBits;
    toLeft = std::clamp(toLeft, -2, 17);
    toRight = std::clamp(toRight, -2, 17);
    return {shiftToGain(toLeft), shiftToGain(toRight)};
}
} // namespace taviromnivar::utility
