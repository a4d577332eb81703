// A low-pass cascade of level-and-slope stages stepped in octaves, mixed against the dry
// signal so that it works as a high-pass/low-pass shelf.
#pragma once

#include "PassFilterFrame.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::Drusk
{
using namespace passfilters;

enum
{
    kBitFreq,
    kPoles,
    kInvWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("bitFreq", "", 1.0f),
    numberParam("Poles", "", 0.5f),
    numberParam("Inv/Wet", "", 1.0f),
};

inline constexpr int kStages = 10;

class Drusk : public EffectFrame<Drusk, kParams>
{
public:
    static constexpr const char* effectName = "Drusk";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // Entry 4s: the left level of stage s, then the left slope, the right level, the right slope.
    double stageState[kStages * 4] = {};
};

// The cutoff coefficient of an octave: a halving per octave from 1 at octave 0.
inline double octaveCoefficient(int32 octave)
{
    return octave >= 1 && octave <= 16 ? std::ldexp(1.0, -octave) : 1.0;
}

template <typename T> void Drusk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const int32 rateSteps = std::clamp(floorToInt(static_cast<double>(sampleRate) * kRateReference), 1, 3);
    const int32 octave = truncateToInt(10.0 - static_cast<double>(param[kBitFreq]) * 10.0 + (rateSteps - 1));
    const double coefficient = octaveCoefficient(octave);
    const float stageLimit = param[kPoles] * 40.0f;
    const double invWet = param[kInvWet];
    const double wetGain = invWet * 2.0 - 1.0;
    const double dryGain = std::min(1.0, 2.0 - invWet * 2.0);

    // A typed "Poles" above 1 runs no more stages than are kept.
    int32 stages = 0;
    while (stages < kStages && stageLimit > static_cast<float>(stages * 4)) ++stages;

    // Both channels side by side, one lane each, every stage's level and slope held in
    // pairs for the block. A chunk of frames goes through the stages staggered: each stage
    // takes the chunk's frames in order and each frame the stages in order, as frame by
    // frame, but a stage need not wait for the later stages of the frame before. The
    // frames are read, guarded, stepped and dithered as pairs, and the whole takes the
    // AVX forms where the processor has them.
    StereoPair level[kStages];
    StereoPair slope[kStages];
    for (int32 k = 0; k < kStages; ++k)
    {
        level[k] = pairOf(stageState[k * 4], stageState[k * 4 + 2]);
        slope[k] = pairOf(stageState[k * 4 + 1], stageState[k * 4 + 3]);
    }
    inWideLanesWherePresent(
        [&]
        {
            processFramePairChunks<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair* frames, int32 count)
                {
                    StereoPair x[kFrameChunk];
                    for (int32 n = 0; n < count; ++n) x[n] = frames[n];
                    staggeredTurns(stages, count,
                                   [&](int32 first, int32 last, int32 turn)
                                   {
                                       for (int32 k = first; k <= last; ++k)
                                       {
                                           StereoPair& in = x[turn - k];
                                           const StereoPair newLevel =
                                               (level[k] + slope[k]) * (1.0 - coefficient) + in * coefficient;
                                           const StereoPair newSlope =
                                               ((in - level[k]) + slope[k]) * coefficient * 0.5;
                                           level[k] = newLevel;
                                           slope[k] = newSlope;
                                           in = newLevel;
                                       }
                                   });
                    for (int32 n = 0; n < count; ++n) frames[n] = frames[n] * dryGain + x[n] * wetGain;
                },
                kSilencingFrame);
        });
    for (int32 k = 0; k < kStages; ++k)
    {
        stageState[k * 4] = level[k][0];
        stageState[k * 4 + 1] = slope[k][0];
        stageState[k * 4 + 2] = level[k][1];
        stageState[k * 4 + 3] = slope[k][1];
    }
}
} // namespace taviromnivar::Drusk
