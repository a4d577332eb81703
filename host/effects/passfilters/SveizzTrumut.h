// A very cheap low-pass: a cascade of up to 52 half-step averages in single precision,
// with a fractional half-step for the part of a stage, run once per tick of the 44.1 kHz
// rate and interpolated between ticks at higher rates.
#pragma once

#include "PassFilterFrame.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/effects/shared/WideLanes.h"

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

// Both channels' averaging stages side by side, one lane each, and the results of their
// last two ticks. Every value is the float it was rounded to: the stages as the doubles
// they widen to, the ticks as floats, for the interpolation between ticks works in float.
using FloatPair = float __attribute__((vector_size(8)));
struct Channels
{
    StereoPair fractionStage{};
    StereoPair stage[kStages] = {};
    FloatPair previousTick{};
    FloatPair currentTick{};
};

class SveizzTrumut : public EffectFrame<SveizzTrumut, kParams>
{
public:
    static constexpr const char* effectName = "SveizzTrumut";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // The stage input of both channels' tick, before their cascade.
    static StereoPair stageInput(Channels& c, StereoPair x, float frac);
    // Both channels' cascade over n stages, and the new tick results.
    static void cascade(Channels& c, StereoPair u, int32 n);

    Channels channels;
    int32 presetCount = 0;
    float tickPhase = 0.0f;
};

// The product of two floats is exact in double, so the one rounding to float gives the
// float product.
inline StereoPair SveizzTrumut::stageInput(Channels& c, StereoPair x, float frac)
{
    const StereoPair half = (c.fractionStage + x) * 0.5;
    c.fractionStage = pairRoundedToFloat(half);
    const StereoPair p = pairRoundedToFloat(static_cast<double>(1.0f - frac) * pairRoundedToFloat(x));
    return p + static_cast<double>(frac) * half;
}

inline void SveizzTrumut::cascade(Channels& c, StereoPair u, int32 n)
{
    if (n >= 1 && n <= kStages)
        for (int32 k = n - 1; k >= 0; --k)
        {
            u = (u + c.stage[k]) * 0.5;
            c.stage[k] = pairRoundedToFloat(u);
        }
    c.previousTick = c.currentTick;
    c.currentTick = __builtin_convertvector(u, FloatPair);
}

template <typename T> void SveizzTrumut::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const float tickStep = static_cast<float>(1.0 / overallScale(sampleRate));
    const float stages = std::pow(param[kDistnce] * 7.28f, 2.0f);
    const int32 n = truncateToInt(stages);
    const float frac = stages - static_cast<float>(n);

    // Both channels side by side, one lane each, the tick phase and the stages' state in
    // locals for the block. The frames are read, guarded, stepped and dithered as pairs,
    // and the whole block takes the AVX forms where the processor has them.
    Channels c = channels;
    float phase = tickPhase;
    inWideLanesWherePresent(
        [&]
        {
            processFramePairs<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair& x)
                {
                    phase += tickStep;
                    float g = phase;
                    if (static_cast<double>(phase) > 0.9999999)
                    {
                        const StereoPair u = stageInput(c, x, frac);
                        if (presetCount < n && presetCount <= kStages)
                        {
                            const StereoPair preset = pairRoundedToFloat(u);
                            for (int k = presetCount; k < kStages; ++k) c.stage[k] = preset;
                            presetCount = n;
                        }
                        cascade(c, u, n);
                        phase = 0.0f;
                        g = 0.0f;
                    }
                    x = __builtin_convertvector((c.currentTick - c.previousTick) * g + c.previousTick,
                                                StereoPair);
                },
                kSpreadFineSilencingFrame);
        });
    channels = c;
    tickPhase = phase;
}
} // namespace taviromnivar::SveizzTrumut
