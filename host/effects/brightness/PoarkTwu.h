// A de-esser that detects sibilance from the products of the last two slopes: each
// channel is split into a one-pole low-passed part, which moves less on loud samples,
// and the remainder, which is divided by a reduction factor that rises fast and falls
// slowly. Two interleaved sets of state take turns sample by sample.
#pragma once

#include "BrightnessFrame.h"

namespace taviromnivar::PoarkTwu
{
double maxDsDecibels(double v);
double maxDsFromDecibels(double t);

inline constexpr EffectParam kParams[] = {numberParam("Intense", "", 0.0f),
                                          numberParam("Max DS", "", 0.5f, maxDsDecibels, maxDsFromDecibels),
                                          numberParam("Freq", "", 0.5f)};

class PoarkTwu : public EffectFrame<PoarkTwu, kParams>
{
public:
    static constexpr const char* effectName = "PoarkTwu";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);
    template <typename T> void runBlock(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kIntense,
        kMaxDS,
        kFreq
    };
    // One channel: the previous two inputs, then per set its reduction factor and its
    // low-pass state.
    struct Channel
    {
        double prevIn = 0.0;
        double prevIn2 = 0.0;
        double reductionA = 1.0;
        double reductionB = 1.0;
        double lowBandA = 0.0;
        double lowBandB = 0.0;
    };
    Channel left;
    Channel right;
    bool alternate = false;
    // The counters of the tiny noise that replaces the denormal guard, one pair for each
    // operation.
    int32 noiseCountL = 0;
    int32 noiseCountR = 850010;
    int32 floatNoiseCountL = 0;
    int32 floatNoiseCountR = 850010;

    struct Settings
    {
        double intensity;
        double maxReduction;
        double lowCoeff;
    };
};
} // namespace taviromnivar::PoarkTwu
