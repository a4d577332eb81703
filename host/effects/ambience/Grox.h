// A wobbly, chorus-like diffuser: each channel keeps one leaky running sum of the
// differences between 30 delayed taps, their delays spread by the first 30 primes and
// wandering one sample at a time between a lower and an upper bound, one tap after
// another. The channels share the taps but never mix.
#pragma once

#include "AmbienceFrame.h"

namespace taviromnivar::Grox
{
enum
{
    kDepth,
    kRange,
    kOutput,
    kDryWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Depth", " ", 0.25f),
    numberParam("Range", " ", 0.75f),
    numberParam("Output", " ", 1.0f),
    numberParam("Dry/Wet", " ", 1.0f),
};
static_assert(std::size(kParams) == kParamCount);

inline constexpr int32 kTaps = 30;
inline constexpr int32 kTapPrimes[kTaps] = {2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31,  37,  41,  43,  47,
                                            53, 59, 61, 67, 71, 73, 79, 83, 89, 97, 101, 103, 107, 109, 113};

class Grox : public EffectFrame<Grox, kParams>
{
public:
    static constexpr const char* effectName = "Grox";
    static constexpr int32 kRingTop = 16000;
    // The farthest a tap may lie: every read then stays inside the ring's second copy.
    static constexpr int32 kFarthestTap = 15999;

    Grox()
    {
        for (int32 k = 0; k <= kTaps; ++k)
        {
            tapOffset[k] = 1;
            tapStep[k] = 1;
        }
    }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double depth = param[kDepth];
        const double timerLimit = 1.0 / (std::pow(depth, 2.0) + 0.001);
        const double rangeSpan = static_cast<double>(param[kRange]) * 139.5 + 2.0;
        const double rangeLow = (1.0 - depth) * rangeSpan;
        // Bounds outside 0..15999 (from a Range above 1 or a Depth outside 0..1) are held
        // there, so that no tap reads beyond the ring.
        const auto bounded = [](double v) { return ambience::clampIndex(std::floor(v), kFarthestTap); };
        for (int32 k = 0; k < kTaps; ++k)
        {
            tapMin[k] = bounded(rangeLow * kTapPrimes[k]);
            tapMax[k] = bounded(rangeSpan * kTapPrimes[k]);
        }
        const double outputGain = static_cast<double>(param[kOutput]) * 0.05;
        const double dryWet = param[kDryWet];

        ambience::processFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                [&](double& sampleL, double& sampleR)
                                {
                                    // The leaky sums keep what enters them: a non-number enters as silence.
                                    const double inL = ambience::admitFinite(sampleL);
                                    const double inR = ambience::admitFinite(sampleR);
                                    if (writeIndex < 0 || writeIndex > kRingTop) writeIndex = kRingTop;
                                    const int32 w = writeIndex;
                                    ringL[w] = ringL[w + kRingTop] = static_cast<float>(inL);
                                    ringR[w] = ringR[w + kRingTop] = static_cast<float>(inR);
                                    if (tapTimer > timerLimit || tapTimer < 0) moveTap();
                                    leakySum(ringL, w, sumL, leakL);
                                    leakySum(ringR, w, sumR, leakR);
                                    ++tapTimer;
                                    writeIndex = w - 1;
                                    double wetL = sumL;
                                    double wetR = sumR;
                                    if (outputGain < 1.0)
                                    {
                                        wetL *= outputGain;
                                        wetR *= outputGain;
                                    }
                                    if (dryWet < 1.0)
                                    {
                                        sampleL = inL * (1.0 - dryWet) + wetL * dryWet;
                                        sampleR = inR * (1.0 - dryWet) + wetR * dryWet;
                                    }
                                    else
                                    {
                                        sampleL = wetL;
                                        sampleR = wetR;
                                    }
                                });
    }

protected:
    // The next tap in turn steps one sample, turning at its bounds.
    void moveTap()
    {
        tapTimer = 0;
        ++tapSelect;
        if (tapSelect > kTaps - 1 || tapSelect < 0) tapSelect = 0;
        const int32 k = tapSelect;
        tapOffset[k] += tapStep[k];
        if (tapOffset[k] < tapMin[k])
        {
            tapOffset[k] = tapMin[k];
            tapStep[k] = 1;
        }
        if (tapOffset[k] > tapMax[k])
        {
            tapOffset[k] = tapMax[k];
            tapStep[k] = -1;
        }
    }

    // In single precision: the old sum leaks, and each tap pair adds its difference,
    // the pairs nearer the end leaking more.
    void leakySum(const float* ring, int32 w, float& sum, float& leak) const
    {
        const auto r = [&](int32 k) { return ring[w + tapOffset[k]]; };
        leak = static_cast<float>((100.0 - std::fabs(static_cast<double>(sum))) * 0.000001 +
                                  static_cast<float>(leak * 0.9999));
        sum = sum * leak;
        for (int32 odd = kTaps - 1; odd >= 3; odd -= 2) sum = (sum - r(odd) + r(odd - 1)) * leak;
        sum = sum - r(1) + r(0);
    }

    float ringL[32002] = {};
    float ringR[32002] = {};
    float sumL = 0.0f;
    float sumR = 0.0f;
    float leakL = 0.999f;
    float leakR = 0.999f;
    int32 tapMin[32] = {};
    int32 tapMax[32] = {};
    int32 tapOffset[32] = {};
    int32 tapStep[32] = {};
    int32 tapSelect = 0;
    int32 tapTimer = 0;
    int32 writeIndex = 0;
};
} // namespace taviromnivar::Grox
