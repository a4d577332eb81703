// A very cheap low-pass: a cascade of up to 52 half-step averages in single precision,
// with a fractional half-step for the part of a stage, run once per tick of the 44.1 kHz
// rate and interpolated between ticks at higher rates.
#pragma once

#include "PassFilterFrame.h"

namespace taviromnivar::SveizzTrumut
{
using namespace passfilters;

enum
{
    kDistnce,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Distnce", "", 0.0f),
};

inline constexpr int kStages = 52;

// One channel's averaging stages and the results of its last two ticks.
struct Channel
{
    float fractionStage = 0.0f;
    float stage[kStages] = {};
    float previousTick = 0.0f;
    float currentTick = 0.0f;
};

class SveizzTrumut : public EffectFrame<SveizzTrumut, kParams>
{
public:
    static constexpr const char* effectName = "SveizzTrumut";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // The stage input of one channel's tick, before its cascade.
    static double stageInput(Channel& c, double x, float frac);
    // One channel's cascade over n stages, and the new tick result.
    static void cascade(Channel& c, double u, int32 n);

    Channel left;
    Channel right;
    int32 presetCount = 0;
    float tickPhase = 0.0f;
};

template <typename T> void SveizzTrumut::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const float tickStep = static_cast<float>(1.0 / overallScale(sampleRate));
    const float stages = std::pow(param[kDistnce] * 7.28f, 2.0f);
    const int32 n = truncateToInt(stages);
    const float frac = stages - static_cast<float>(n);

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            tickPhase += tickStep;
            float g = tickPhase;
            if (static_cast<double>(tickPhase) > 0.9999999)
            {
                const double uL = stageInput(left, sampleL, frac);
                const double uR = stageInput(right, sampleR, frac);
                if (presetCount < n && presetCount <= kStages)
                {
                    for (int k = presetCount; k < kStages; ++k)
                    {
                        left.stage[k] = static_cast<float>(uL);
                        right.stage[k] = static_cast<float>(uR);
                    }
                    presetCount = n;
                }
                cascade(left, uL, n);
                cascade(right, uR, n);
                tickPhase = 0.0f;
                g = 0.0f;
            }
            sampleL = (left.currentTick - left.previousTick) * g + left.previousTick;
            sampleR = (right.currentTick - right.previousTick) * g + right.previousTick;
        },
        kSpreadFineSilencingFrame);
}
} // namespace taviromnivar::SveizzTrumut
