// The distorted digital filters: one resonant biquad shape of Q 0.7071 run through a
// cascade of five identical stages, each saturating or clipping in its own way. "Gain"
// sets the level into the cascade, "Freq" the frequency, "Nuke" fades the second to
// fifth stage in one after another and drives the saturation harder, "Dry/Wet" blends
// the result with the input. A member supplies its response, its frequency map, its
// drive and its stage; the cascade, the crossfade and the blend are here.
#pragma once

#include "XyzFilterCommon.h"
#include "host/effects/shared/OnePole.h"

#include <limits>

namespace taviromnivar::xyzfilters::tseries
{
enum
{
    kGain,
    kFreq,
    kNuke,
    kDryWet,
    kParamCount
};

// The band-pass starts mid-way up its frequency range, the other shapes at the top.
inline constexpr EffectParam kMidFreqParams[] = {
    numberParam("Gain", "", 0.5f),
    numberParam("Freq", "", 0.5f),
    numberParam("Nuke", "", 0.0f),
    numberParam("Dry/Wet", "", 1.0f),
};
inline constexpr EffectParam kTopFreqParams[] = {
    numberParam("Gain", "", 0.5f),
    numberParam("Freq", "", 1.0f),
    numberParam("Nuke", "", 0.0f),
    numberParam("Dry/Wet", "", 1.0f),
};

inline constexpr double kCascadeQ = 0.7071;

// What a stage of a block works with.
struct Block
{
    double f = 0.0;             // normalised frequency
    double drive = 1.0;         // stage drive
    double scale = 1.0;         // output scale sqrt(f) × 6.4
    double clip = 1.0;          // clip level (the high-pass only)
    double feedbackDrive = 1.0; // the part of the drive a stage's feedback may take (the low-pass only)
};

// Derived supplies: kResponse, kFreqPower, kLowestFraction, drive(f, nuke),
// clipLevel(freq, nuke), feedbackDrive(f, drive), highestFraction(f), stage(memory, c, p, block, k) and
// afterCascade(p), the last two on both channels' pairs.
template <class Derived, const auto& Params> class TFilter : public EffectFrame<Derived, Params>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const float* values = this->param;
        // 1. Input gain: exactly 1 at the middle of "Gain".
        const double g = std::pow(static_cast<double>(values[kGain]) + 0.5, 4.0);
        // 2. Normalised frequency with the member's map and minimum.
        Block block;
        double f = std::pow(static_cast<double>(values[kFreq]), Derived::kFreqPower) * 20000.0 /
                   static_cast<double>(this->sampleRate);
        if (f < Derived::kLowestFraction) f = Derived::kLowestFraction;
        block.f = Derived::highestFraction(f);
        // 3. Output scale, 4. stage drive (and the high-pass's clip level).
        const double nuke = static_cast<double>(values[kNuke]);
        block.scale = std::sqrt(block.f) * 6.4;
        block.drive = Derived::drive(block.f, nuke);
        block.clip = Derived::clipLevel(values[kFreq], values[kNuke]);
        block.feedbackDrive = Derived::feedbackDrive(block.f, block.drive);
        // 5. The same frequency and coefficients in all five stages.
        const Coefficients c = resonantCoefficients(Derived::kResponse, block.f, kCascadeQ);
        for (DirectBiquadStage& stage : filterStage)
        {
            stage.fraction = block.f;
            stage.c = c;
        }
        // 6. Weights of the second to fifth stage; 7. the blend.
        const std::array<double, 4> w = ladderWeights<4>(nuke * 4.0);
        const double wet = static_cast<double>(values[kDryWet]);

        // The stages with a weight above 0 come first in the ladder, so the block runs with
        // their count fixed and no test per stage and frame.
        std::size_t further = 0;
        while (further < 4 && w[further] > 0.0) ++further;
        // What the stages that run hold is carried to a new setting.
        const Coefficients linear = Derived::linearPart(c, block);
        for (std::size_t k = 0; k <= further; ++k)
            filterStage[k].carryBeforeRun(linear, Derived::memoryBound(block));

        // Where the member's stages take silence and let go, what they have given since the
        // input went silent.
        const SilenceLetGo letGo =
            SilenceLetGo::forBlock(static_cast<double>(this->sampleRate), Derived::letsGoInSilence(c, block));
        SilenceWatch watch = silenceWatch;
        // Both channels run side by side, one lane each, their memories held in pairs across
        // the block: lane by lane the same operations in the same order.
        std::array<DirectPairMemory, 5> memory;
        for (std::size_t k = 0; k < 5; ++k) memory[k] = DirectPairMemory::load(filterStage[k]);
        const auto run = [&]<std::size_t Further, bool Mixed>(std::integral_constant<std::size_t, Further>,
                                                              std::bool_constant<Mixed>)
            __attribute__((always_inline))
        {
            // The memories in locals for the run, so that they stay in registers.
            std::array<DirectPairMemory, Further + 1> m;
            for (std::size_t k = 0; k <= Further; ++k) m[k] = memory[k];
            runFramePairs(
                inputs, outputs, sampleFrames, this->ditherSeedL,
                this->ditherSeedR, [&](StereoPair & x, int32 i) __attribute__((always_inline)) {
                    const StereoPair dry = x;
                    StereoPair p = dry;
                    // The guarded sample is finite: a gain of exactly 1 leaves it as it is.
                    p *= g;
                    bool takesSilence = false;
                    if constexpr (Derived::kLetsGoInSilence)
                    {
                        takesSilence = letGo.frame(watch, inputs, i, m);
                        if (takesSilence) p = splat<StereoPair>(0.0);
                    }
                    p = Derived::stage(m[0], c, p, block, 0);
                    for (std::size_t k = 1; k <= Further; ++k)
                    {
                        const StereoPair o = Derived::stage(m[k], c, p, block, k);
                        onePoleToward(p, o, w[k - 1]);
                    }
                    p = Derived::afterCascade(p);
                    if (takesSilence) letGo.heard(watch, letGo.audiblePart(watch, p));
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
        for (std::size_t k = 0; k < 5; ++k) memory[k].store(filterStage[k]);
        silenceWatch = watch;
    }

    // Stage 0 always runs; stages 1 to 4 only while their weight is above 0, and a stage
    // that rests keeps its memories until it runs again.
    std::array<DirectBiquadStage, 5> filterStage{};
    // How long the input has been silent and what the stages have given since, for the
    // members whose stages take silence and let go (SilenceLetGo).
    SilenceWatch silenceWatch;
    static constexpr bool kLetsGoInSilence = false;
    static bool letsGoInSilence(const Coefficients&, const Block&) { return false; }

    // The linear recursion a stage's memories take part in, and the bound of the values it
    // keeps as its output memories: here the coefficients themselves, and the sines of
    // limited values.
    static Coefficients linearPart(const Coefficients& c, const Block&) { return c; }
    static double memoryBound(const Block&) { return 1.0; }

    // Defaults for the members that leave these out.
    static double highestFraction(double f) { return tunableFraction(f); }
    static double clipLevel(float, float) { return 1.0; }
    static double feedbackDrive(double, double drive) { return drive; }
    static StereoPair afterCascade(StereoPair p) { return p; }
};
} // namespace taviromnivar::xyzfilters::tseries
