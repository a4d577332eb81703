// The level-and-slope low-pass cascade with a gliding cutoff and mix and a coefficient
// that follows the signal, so positive and negative excursions are smoothed unequally.
#pragma once

#include "PassFilterFrame.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/effects/shared/WideLanes.h"

#include <utility>

namespace taviromnivar::Drusk2
{
using namespace passfilters;

enum
{
    kFreq,
    kNonLin,
    kPoles,
    kInvWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Freq", "", 1.0f),
    numberParam("NonLin", "", 0.5f),
    numberParam("Poles", "", 0.5f),
    numberParam("Inv/Wet", "", 1.0f),
};

inline constexpr int kStages = 16;

class Drusk2 : public EffectFrame<Drusk2, kParams>
{
public:
    static constexpr const char* effectName = "Drusk2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    template <class F> static void withStageCount(int stages, F&& f);
    template <int Stages, typename T> void run(T** inputs, T** outputs, int32 sampleFrames);

    // Entry 4s: the left level of stage s, then the left slope, the right level, the right slope.
    double stageState[kStages * 4] = {};
    SmoothingPair freqPair{0.5, 0.5};
    SmoothingPair nonLinPair;
    SmoothingPair wetPair{0.5, 0.5};
};

template <typename T> void Drusk2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    freqPair.shift(std::max(std::pow(static_cast<double>(param[kFreq]), 2.0), 0.0001));
    nonLinPair.shift(std::pow(static_cast<double>(param[kNonLin]), 2.0));
    const double stageLimit = std::pow(static_cast<double>(param[kPoles]), 3.0) * 64.0;
    wetPair.shift(param[kInvWet]);
    // A typed "Poles" above 1 runs no more stages than are kept.
    int stages = 0;
    for (int k = 0; k < kStages * 4 && stageLimit > k; k += 4) ++stages;
    withStageCount(stages, [&](auto count) { run<decltype(count)::value>(inputs, outputs, sampleFrames); });
}

// Calls f with the stage count as a compile-time constant, so that the stages' states
// can stay in registers across the block.
template <class F> void Drusk2::withStageCount(int stages, F&& f)
{
    [&]<int... N>(std::integer_sequence<int, N...>)
    {
        ((stages == N ? (f(std::integral_constant<int, N>{}), true) : false) || ...);
    }
    (std::make_integer_sequence<int, kStages + 1>{});
}

// Both channels side by side, one lane each: lane by lane the same operations in the
// same order as a channel's own stage.
template <int Stages, typename T> void Drusk2::run(T** inputs, T** outputs, int32 sampleFrames)
{
    StereoPair level[Stages > 0 ? Stages : 1];
    StereoPair slope[Stages > 0 ? Stages : 1];
    for (int s = 0; s < Stages; ++s)
    {
        level[s] = pairOf(stageState[s * 4], stageState[s * 4 + 2]);
        slope[s] = pairOf(stageState[s * 4 + 1], stageState[s * 4 + 3]);
    }
    // The frames read, guarded, stepped and dithered as pairs, and the whole in the AVX
    // forms where the processor has them.
    int32 framesLeft = sampleFrames;
    inWideLanesWherePresent(
        [&]
        {
            processFramePairs<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair& frame)
                {
                    --framesLeft;
                    const double cutoff = freqPair.at(framesLeft, sampleFrames);
                    const double bend = nonLinPair.at(framesLeft, sampleFrames);
                    const double wet = wetPair.at(framesLeft, sampleFrames) * 2.0;
                    const double wetGain = wet - 1.0;
                    const double dryGain = std::min(1.0, 2.0 - wet);
                    const StereoPair dry = frame;
                    StereoPair x = dry;
                    for (int s = 0; s < Stages; ++s)
                    {
                        // std::min(1.0, v): v when v < 1, else 1 (a non-number included), as the
                        // packed smaller gives it.
                        const StereoPair c = _mm_min_pd(
                            _mm_andnot_pd(_mm_set1_pd(-0.0), (bend * x + 1.0) * cutoff), _mm_set1_pd(1.0));
                        const StereoPair newSlope = ((x - level[s]) + slope[s]) * c * 0.5;
                        const StereoPair newLevel = (level[s] + slope[s]) * (1.0 - c) + c * x;
                        level[s] = newLevel;
                        slope[s] = newSlope;
                        x = newLevel;
                    }
                    frame = dry * dryGain + x * wetGain;
                },
                kSilencingFrame);
        });
    for (int s = 0; s < Stages; ++s)
    {
        stageState[s * 4] = level[s][0];
        stageState[s * 4 + 2] = level[s][1];
        stageState[s * 4 + 1] = slope[s][0];
        stageState[s * 4 + 3] = slope[s][1];
    }
}
} // namespace taviromnivar::Drusk2
