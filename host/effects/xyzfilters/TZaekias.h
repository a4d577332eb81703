// Distorted staggered band-passes: five band-pass stages in series, each tuned to its
// own step of a ladder between "First" and "Last" and driven into a sine at its input,
// the whole cascade folded through one more sine at the end. "Nuke" fades the second to
// fifth stage in and raises every stage's drive; the further apart the two ends lie, the
// harder the following stages and the final fold saturate.
#pragma once

#include "XyzFilterCommon.h"

namespace taviromnivar::TZaekias
{
using namespace xyzfilters;

enum
{
    kGain,
    kFirst,
    kLast,
    kNuke,
    kDryWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Gain", "", 0.5f), numberParam("First", "", 0.5f),   numberParam("Last", "", 0.5f),
    numberParam("Nuke", "", 0.0f), numberParam("Dry/Wet", "", 1.0f),
};

class TZaekias : public EffectFrame<TZaekias, kParams>
{
public:
    static constexpr const char* effectName = "TZaekias";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        // 1. Input gain, exactly 1 at the middle of "Gain".
        const double g = std::pow(static_cast<double>(param[kGain]) + 0.5, 4.0);
        // 2. to 4. The five stages from "First" to "Last", their drives and scales.
        const double nuke = static_cast<double>(param[kNuke]);
        const StaggeredTuning tuning = staggeredTuning(param[kFirst], param[kLast], nuke, sampleRate);
        for (std::size_t k = 0; k < 5; ++k)
            bandStage[k].tune(tuning.fraction[k], 0.0, tuning.coefficients[k]);
        // 5. Weights of the second to fifth stage; 6. the blend.
        const std::array<double, 4> w = ladderWeights<4>(nuke * 4.0);
        const double wet = static_cast<double>(param[kDryWet]);

        // The stages with a weight above 0 come first in the ladder, so the block runs with
        // their count fixed and no test per stage and frame.
        std::size_t further = 0;
        while (further < 4 && w[further] > 0.0) ++further;
        // A new tuning carries what each stage that runs holds to its new coefficients.
        for (std::size_t k = 0; k <= further; ++k) bandStage[k].carryBeforeRun(tuning.coefficients[k]);
        // A stage lifts a tone at its centre by its drive over its output scale, which the
        // spread of the ends divides by up to a thousand: with First and Last at opposite
        // ends the stages raised the faint stand-in for silence to a hiss that stayed after
        // the input had stopped (-39 dBFS at First 0.02, Last 1 and Nuke 0.96, full scale with
        // Gain and Nuke at 1). Where a stage that runs lifts its centre more than twice, the
        // stages take silence in its place wherever the input is digital silence, and their
        // ring plays out as it would; once every stage hands on less than -120 dBFS they let
        // go of what is left (SilenceLetGo). While sound plays they run as they always did.
        bool lifts = false;
        for (std::size_t k = 0; k <= further; ++k) lifts = lifts || tuning.drive[k] > 2.0 * tuning.scale[k];
        const SilenceLetGo letGo = SilenceLetGo::forBlock(static_cast<double>(sampleRate), lifts);
        SilenceWatch watch = silenceWatch;

        // Both channels run side by side, one lane each, their memories held in pairs across
        // the block: lane by lane the same operations in the same order.
        std::array<DirectPairMemory, 5> memory;
        for (std::size_t k = 0; k < 5; ++k) memory[k] = DirectPairMemory::load(bandStage[k]);
        const auto run = [&]<std::size_t Further, bool Mixed>(std::integral_constant<std::size_t, Further>,
                                                              std::bool_constant<Mixed>)
            __attribute__((always_inline))
        {
            // The memories in locals for the run, so that they stay in registers.
            std::array<DirectPairMemory, Further + 1> m;
            for (std::size_t k = 0; k <= Further; ++k) m[k] = memory[k];
            auto stage = [&](std::size_t k, StereoPair p) __attribute__((always_inline))
            {
                const StereoPair x = laneSine(limitComputedSine(p * tuning.drive[k]));
                return m[k].step(tuning.coefficients[k], x) / tuning.scale[k];
            };
            runFramePairs(
                inputs, outputs, sampleFrames, ditherSeedL,
                ditherSeedR, [&](StereoPair & x, int32 i) __attribute__((always_inline)) {
                    const StereoPair dry = x;
                    StereoPair p = dry;
                    // The guarded sample is finite: a gain of exactly 1 leaves it as it is.
                    p *= g;
                    const bool takesSilence = letGo.frame(watch, inputs, i, m);
                    if (takesSilence) p = splat<StereoPair>(0.0);
                    p = stage(0, p);
                    // In silence, the loudest a stage hands on: each drives the next into a
                    // sine, which turns what one holds far below 20 Hz into a step that the
                    // next lifts into the band, so all of it counts.
                    StereoPair loudest = pairMagnitude(p);
                    for (std::size_t k = 1; k <= Further; ++k)
                    {
                        const double wk = w[k - 1];
                        p = wk * stage(k, p) + (1.0 - wk) * p;
                        if (takesSilence) loudest = inlineFmax(loudest, pairMagnitude(p));
                    }
                    // Final fold: never beyond ±1.
                    p = laneSine(limitComputedSine(p));
                    if (takesSilence) letGo.heard(watch, loudest);
                    // Only below a wet share of 1 is the output mixed with the dry input.
                    if constexpr (Mixed)
                        x = (1.0 - wet) * dry + wet * p;
                    else
                        x = p;
                });
            for (std::size_t k = 0; k <= Further; ++k) memory[k] = m[k];
        };
        inWideLanesWherePresent([&]() __attribute__((always_inline)) {
            withFurtherStages(further, wet < 1.0, run);
        });
        for (std::size_t k = 0; k < 5; ++k) memory[k].store(bandStage[k]);
        silenceWatch = watch;
    }

    // In order of tuning from "First" to "Last"; stage 0 always runs. Each keeps its
    // sine-saturated input and its plain filter output as memories.
    std::array<DirectBiquadStage, 5> bandStage{};
    // How long the input has been silent and what the stages have given since (SilenceLetGo).
    SilenceWatch silenceWatch;
};
} // namespace taviromnivar::TZaekias
