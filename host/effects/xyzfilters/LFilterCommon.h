// The sampler-style resonant filters: the input is driven through a gain into a hard
// limit at ±1 and into a resonant biquad of fixed Q that limits its own output to ±1;
// "Poles" first fades the filtered signal in against the dry input and then brings up
// to three further identical stages in, with a make-up divisor between the stages. The
// output section follows: a DC remover, a low-pass near 15.5 kHz, a polynomial soft
// clip, a second identical low-pass and an output gain of ten times "Output". The
// smoothed members glide the coefficients, both gains and the staging across each
// block and run their filters in transposed form.
#pragma once

#include "XyzFilterCommon.h"

#include <bit>
#include <cstdint>

namespace taviromnivar::xyzfilters::lseries
{
enum
{
    kInput,
    kFreq,
    kOutput,
    kPoles,
    kParamCount
};

inline constexpr EffectParam kLParams[] = {
    numberParam("Input", "", 0.1f),
    numberParam("Freq", "", 0.5f),
    numberParam("Output", "", 1.0f),
    numberParam("Poles", "", 0.5f),
};

// The four filter shapes with their frequency maps, Q and make-up divisors; the plain
// and the smoothed member of each shape share one.
struct BandPassTuning
{
    static constexpr Response kResponse = Response::bandPass;
    static constexpr double kFreqScale = 14300.0;
    static constexpr double kFreqPower = 4.0;
    static constexpr double kFreqOffset = 0.00079;
    static constexpr double kQ = 0.314;
    static constexpr bool kMakeUp = true;
    static double makeUpDivisor(double freq) { return 1.0 - (1.0 - freq) * 0.304; }
};
struct HighPassTuning
{
    static constexpr Response kResponse = Response::highPass;
    static constexpr double kFreqScale = 9500.0;
    static constexpr double kFreqPower = 4.0;
    static constexpr double kFreqOffset = 0.00076;
    static constexpr double kQ = 1.0;
    // No make-up: dividing by exactly 1 leaves every value as it is.
    static constexpr bool kMakeUp = false;
    static double makeUpDivisor(double) { return 1.0; }
};
struct LowPassTuning
{
    static constexpr Response kResponse = Response::lowPass;
    static constexpr double kFreqScale = 18930.0;
    static constexpr double kFreqPower = 3.0;
    static constexpr double kFreqOffset = 0.00162;
    static constexpr double kQ = 0.7071;
    static constexpr bool kMakeUp = true;
    static double makeUpDivisor(double freq) { return 1.212 - (1.0 - freq) * 0.496; }
};
struct NotchTuning
{
    static constexpr Response kResponse = Response::notch;
    static constexpr double kFreqScale = 4700.0;
    static constexpr double kFreqPower = 3.0;
    static constexpr double kFreqOffset = 0.0009963;
    // The reciprocal of the golden ratio.
    static constexpr double kQ = 0.6180339887498949;
    static constexpr bool kMakeUp = true;
    static double makeUpDivisor(double freq) { return 0.91 - (1.0 - freq) * 0.15; }
};

// What a block of either kind works with, from the parameters and the rate.
struct LBlock
{
    double f = 0.0; // normalised frequency of the resonant stages
    Coefficients c; // their coefficients
    double g = 1.0; // make-up divisor
    double stageDrive = 0.1;
    double dcAmount = 0.0;
    double inputGain = 1.0;
    double outputGain = 10.0;
    double lowpassFraction = 0.0;
    Coefficients lowpass; // the output low-passes
};

template <class Tuning>
LBlock lBlock(const float* values, float sampleRate, double lowpassHz = kOutputLowpassHz,
              double lowpassQ = kOutputLowpassQ)
{
    const double sr = static_cast<double>(sampleRate);
    const double freq = static_cast<double>(values[kFreq]);
    LBlock b;
    b.f = tunableFraction(std::pow(freq, Tuning::kFreqPower) * Tuning::kFreqScale / sr + Tuning::kFreqOffset);
    b.c = resonantCoefficients(Tuning::kResponse, b.f, Tuning::kQ);
    b.g = Tuning::makeUpDivisor(freq);
    b.stageDrive = b.f * 3.712 + 0.1;
    b.dcAmount = dcAmount(sampleRate);
    b.inputGain = samplerGain(static_cast<double>(values[kInput]));
    b.outputGain = static_cast<double>(values[kOutput]) * 10.0;
    b.lowpassFraction = outputLowpassFraction(lowpassHz, sampleRate);
    b.lowpass = resonantCoefficients(Response::lowPass, b.lowpassFraction, lowpassQ);
    return b;
}

// The staging from P = poles² × 4: below 1 P is the wet share and only stage 0 runs;
// from 1 on the output is fully wet and the further stages come in one after another.
struct LStaging
{
    double wet = 0.0;
    std::array<double, 3> w{};
};

inline LStaging lStaging(double P)
{
    const std::array<double, 4> ladder = ladderWeights<4>(P);
    return {ladder[0], {ladder[1], ladder[2], ladder[3]}};
}

// The plain members: direct form I, every control stepping at block boundaries.
// Derived supplies kStageZeroMakeUp (whether the stage-0 input is divided by the
// make-up divisor), and may replace the output low-pass (kLowpassHz, kLowpassQ) and
// the soft clip (clip).
template <class Derived, class Tuning> class LFilter : public EffectFrame<Derived, kLParams>
{
public:
    static constexpr double kLowpassHz = kOutputLowpassHz;
    static constexpr double kLowpassQ = kOutputLowpassQ;
    template <class V> static V clip(V z) { return softClip(z); }

    // Both channels run side by side, one lane each, their memories held in pairs
    // across the block: lane by lane the same operations in the same order.
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const float* values = this->param;
        const LBlock b = lBlock<Tuning>(values, this->sampleRate, Derived::kLowpassHz, Derived::kLowpassQ);
        for (DirectBiquadStage& stage : filterStage) stage.tune(b.f, Tuning::kQ, b.c);
        outputLowpassA.tune(b.lowpassFraction, Derived::kLowpassQ, b.lowpass);
        outputLowpassB.tune(b.lowpassFraction, Derived::kLowpassQ, b.lowpass);
        const double poles = static_cast<double>(values[kPoles]);
        const LStaging staging = lStaging(poles * poles * 4.0);

        // The further stages with a weight above 0 come first in the ladder, so the block
        // runs with their count fixed and no test per stage and frame.
        std::size_t further = 0;
        while (further < 3 && staging.w[further] > 0.0) ++further;
        // A new frequency carries what each stage that runs holds to the new coefficients;
        // the stages keep their output within ±1.
        for (std::size_t k = 0; k <= further; ++k) filterStage[k].carryBeforeRun(b.c, 1.0);

        std::array<DirectPairMemory, 4> stage;
        for (std::size_t k = 0; k < 4; ++k) stage[k] = DirectPairMemory::load(filterStage[k]);
        DirectPairMemory lowpassA = DirectPairMemory::load(outputLowpassA);
        DirectPairMemory lowpassB = DirectPairMemory::load(outputLowpassB);
        DcRemoverPair dc = DcRemoverPair::load(dcBlock);
        // Below a weight of 1 for stage 0 no further stage runs: only then is the output
        // mixed with the dry input.
        const bool mixed = staging.wet != 1.0;
        const auto run = [&]<std::size_t Further, bool Mixed>(std::integral_constant<std::size_t, Further>,
                                                              std::bool_constant<Mixed>)
            __attribute__((always_inline))
        {
            // The memories in locals for the run, so that they stay in registers.
            DirectPairMemory first = stage[0];
            std::array<DirectPairMemory, Further> next;
            for (std::size_t k = 0; k < Further; ++k) next[k] = stage[k + 1];
            DirectPairMemory firstLowpass = lowpassA;
            DirectPairMemory secondLowpass = lowpassB;
            DcRemoverPair dcRun = dc;
            // The stages up to the first output low-pass run over a chunk, then the rest:
            // each sees the chunk's frames in order.
            runFramePairChunks(
                inputs, outputs, sampleFrames, this->ditherSeedL,
                this->ditherSeedR, [&](StereoPair * frames, int32 count) __attribute__((always_inline)) {
                    StereoPair dry[kPairChunk];
                    for (int32 n = 0; n < count; ++n)
                    {
                        if constexpr (Mixed) dry[n] = frames[n];
                        // The guarded sample is finite: a gain of exactly 1 leaves it as it is.
                        const StereoPair x = frames[n] * b.inputGain;
                        StereoPair s = limitComputedUnit(x) * b.stageDrive;
                        if constexpr (Derived::kStageZeroMakeUp) s /= b.g;
                        StereoPair y = first.limitedStep(b.c, s);
                        for (std::size_t k = 0; k < Further; ++k)
                        {
                            const double wk = staging.w[k];
                            const StereoPair yk = next[k].limitedStep(b.c, y / b.g);
                            y = y * (1.0 - wk) + yk * wk;
                        }
                        // A divisor of exactly 1 leaves every value as it is.
                        if constexpr (Tuning::kMakeUp) y /= b.g;
                        y = dcRun.apply(y, b.dcAmount);
                        frames[n] = firstLowpass.step(b.lowpass, y);
                    }
                    for (int32 n = 0; n < count; ++n)
                    {
                        const StereoPair c = Derived::clip(frames[n]);
                        // A gain of exactly 1 leaves every value as it is, a non-number too.
                        StereoPair out = secondLowpass.step(b.lowpass, c) * b.outputGain;
                        if constexpr (Mixed) out = dry[n] * (1.0 - staging.wet) + out * staging.wet;
                        frames[n] = out;
                    }
                });
            stage[0] = first;
            for (std::size_t k = 0; k < Further; ++k) stage[k + 1] = next[k];
            lowpassA = firstLowpass;
            lowpassB = secondLowpass;
            dc = dcRun;
        };
        const auto runFurther = [&]() __attribute__((always_inline))
        {
            switch (further)
            {
            case 0:
                if (mixed)
                    run(std::integral_constant<std::size_t, 0>{}, std::true_type{});
                else
                    run(std::integral_constant<std::size_t, 0>{}, std::false_type{});
                break;
            case 1:
                run(std::integral_constant<std::size_t, 1>{}, std::false_type{});
                break;
            case 2:
                run(std::integral_constant<std::size_t, 2>{}, std::false_type{});
                break;
            default:
                run(std::integral_constant<std::size_t, 3>{}, std::false_type{});
                break;
            }
        };
        if (wideLanes())
            inWideLanes(runFurther);
        else
            runFurther();

        for (std::size_t k = 0; k < 4; ++k) stage[k].store(filterStage[k]);
        lowpassA.store(outputLowpassA);
        lowpassB.store(outputLowpassB);
        dc.store(dcBlock);
    }

    // Stage 0 always runs; a stage whose weight is 0 keeps its memories untouched.
    std::array<DirectBiquadStage, 4> filterStage{};
    DirectBiquadStage outputLowpassA{};
    DirectBiquadStage outputLowpassB{};
    DcRemover dcBlock; // dcBlockL, dcBlockR
};

// Which stages a frame's staging runs: bit k for further stage k + 1, whose weight is
// above 0, and bit 3 for an output mixed with the dry input.
inline unsigned lStagingRuns(const LStaging& staging)
{
    unsigned runs = 0;
    for (std::size_t k = 0; k < 3; ++k)
        if (staging.w[k] > 0.0) runs |= 1u << k;
    if (staging.wet != 1.0) runs |= 8u;
    return runs;
}

// The values a smoothed block glides, four to a wide value: (a0, a1, a2, b1) and (b2, input
// gain, output gain, poles²). Each lane of a frame is from × t + to × (1 − t), as blend and
// SmoothingPair::at give it; in the wide paths four lanes at once.
struct LGlide
{
    WidePair fromCoefficients, toCoefficients;
    WidePair fromGains, toGains;

    // The values of the frame with glide factor t: the coefficients and the input gain in
    // both lanes of a pair each.
    [[gnu::always_inline]] void at(double t, PairCoefficients& c, StereoPair& inputGain, double& outputGain,
                                   double& poles) const
    {
        const WidePair tt = {t, t, t, t};
        const WidePair u = 1.0 - tt;
        const WidePair coefficients = fromCoefficients * tt + toCoefficients * u;
        const WidePair gains = fromGains * tt + toGains * u;
        const WidePair evens = __builtin_shufflevector(coefficients, coefficients, 0, 0, 2, 2);
        const WidePair odds = __builtin_shufflevector(coefficients, coefficients, 1, 1, 3, 3);
        c.a0 = __builtin_shufflevector(evens, evens, 0, 1);
        c.a1 = __builtin_shufflevector(odds, odds, 0, 1);
        c.a2 = __builtin_shufflevector(evens, evens, 2, 3);
        c.b1 = __builtin_shufflevector(odds, odds, 2, 3);
        c.b2 = __builtin_shufflevector(gains, gains, 0, 0);
        inputGain = __builtin_shufflevector(gains, gains, 1, 1);
        outputGain = gains[2];
        poles = gains[3];
    }
};

// The smoothed members: transposed form, the resonant coefficients, both gains and the
// staging value gliding across each block from the previous block's values.
template <class Derived, class Tuning> class LSmoothedFilter : public EffectFrame<Derived, kLParams>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const float* values = this->param;
        const LBlock b = lBlock<Tuning>(values, this->sampleRate);
        // Stage 0 holds the glide; the others take its coefficients in use every frame.
        filterStage[0].startBlock(b.f, Tuning::kQ, b.c);
        inputPair.shift(b.inputGain);
        outputPair.shift(b.outputGain);
        const double poles = static_cast<double>(values[kPoles]);
        polesPair.shift(poles * poles);
        // A fresh instance starts at its setting: gliding there from the defaults, and from
        // no filter at all, its first block let the input gain of a high "Input" through at
        // the default staging, and pumped a low corner's stages, some 19 dB above what the
        // setting then gives.
        if (!started)
        {
            filterStage[0].previous = filterStage[0].current;
            inputPair.paramFrom = inputPair.paramTo;
            outputPair.paramFrom = outputPair.paramTo;
            polesPair.paramFrom = polesPair.paramTo;
            started = true;
        }
        outputLowpassA.tune(b.lowpassFraction, kOutputLowpassQ, b.lowpass);
        outputLowpassB.tune(b.lowpassFraction, kOutputLowpassQ, b.lowpass);

        const Coefficients previous = filterStage[0].previous;
        const Coefficients current = filterStage[0].current;
        const LGlide glide{{previous.a0, previous.a1, previous.a2, previous.b1},
                           {current.a0, current.a1, current.a2, current.b1},
                           {previous.b2, inputPair.paramFrom, outputPair.paramFrom, polesPair.paramFrom},
                           {current.b2, inputPair.paramTo, outputPair.paramTo, polesPair.paramTo}};
        const unsigned runs = blockStagingRuns(sampleFrames);
        // Where "Freq" moves, the stages glide through the filters of the frequencies between,
        // each made at its frame, the frequency gliding by equal ratios. The coefficients
        // themselves blended straight from one end to the other pass through filters of
        // neither shape: from the top of the range to the bottom the blend's poles near the
        // low end give a peak of Q 4 and more, which rang 12 dB above what either end gives.
        const double fromFraction = heldFraction;
        heldFraction = b.f;
        const bool retunes = !sameCoefficients(previous, current) && fromFraction > 0.0;
        const double logFrom = retunes ? std::log(fromFraction) : 0.0;
        const double logTo = retunes ? std::log(b.f) : 0.0;

        // Both channels side by side, one lane each, their memories held in pairs across
        // the block. Stages 1 to 3 take stage 0's gliding set every frame; after the block
        // they hold the set of its last frame.
        std::array<TransposedPairMemory, 4> stage;
        for (std::size_t k = 0; k < 4; ++k) stage[k] = TransposedPairMemory::load(filterStage[k]);
        TransposedPairMemory lowpassA = TransposedPairMemory::load(outputLowpassA);
        TransposedPairMemory lowpassB = TransposedPairMemory::load(outputLowpassB);
        DcRemoverPair dc = DcRemoverPair::load(dcBlock);

        // With every frame's staging running the same stages (Fixed), the block runs with
        // their count and the mix fixed, no test per stage and frame, and the staging value
        // not made where nothing of it is used.
        const auto run = [&]<std::size_t Further, bool Mixed, bool Fixed>(
            std::integral_constant<std::size_t, Further>, std::bool_constant<Mixed>,
            std::bool_constant<Fixed>) __attribute__((always_inline))
        {
            // The memories in locals for the run, so that they stay in registers.
            std::array<TransposedPairMemory, 4> memory = stage;
            TransposedPairMemory firstLowpass = lowpassA;
            TransposedPairMemory secondLowpass = lowpassB;
            DcRemoverPair dcRun = dc;
            // The stages up to the first output low-pass run over a chunk, then the rest:
            // each sees the chunk's frames in order.
            int32 chunkStart = 0;
            runFramePairChunks(
                inputs, outputs, sampleFrames, this->ditherSeedL,
                this->ditherSeedR, [&](StereoPair * frames, int32 count) __attribute__((always_inline)) {
                    StereoPair dry[kPairChunk];
                    double outputGain[kPairChunk];
                    double wet[kPairChunk];
                    // The frames' glide factors depend on nothing else: made first, two at a time,
                    // each as glideFactor makes it.
                    StereoPair glideFactors[kPairChunk / 2];
                    StereoPair framesLeft = pairOf(static_cast<double>(sampleFrames - 1 - chunkStart),
                                                   static_cast<double>(sampleFrames - 2 - chunkStart));
                    for (int32 n = 0; n < count; n += 2)
                    {
                        glideFactors[n / 2] = framesLeft / static_cast<double>(sampleFrames);
                        framesLeft -= 2.0;
                    }
                    const double* t = reinterpret_cast<const double*>(glideFactors);
                    for (int32 n = 0; n < count; ++n)
                    {
                        PairCoefficients c;
                        StereoPair inputGain;
                        double polesSquared;
                        glide.at(t[n], c, inputGain, outputGain[n], polesSquared);
                        if (retunes)
                        {
                            const double f = std::exp(logFrom * t[n] + logTo * (1.0 - t[n]));
                            const Coefficients frame = resonantCoefficients(Tuning::kResponse, f, Tuning::kQ);
                            c = {splat<StereoPair>(frame.a0), splat<StereoPair>(frame.a1),
                                 splat<StereoPair>(frame.a2), splat<StereoPair>(frame.b1),
                                 splat<StereoPair>(frame.b2)};
                        }
                        LStaging staging{};
                        if constexpr (!Fixed || Further > 0 || Mixed) staging = lStaging(polesSquared * 4.0);
                        if constexpr (!Fixed || Mixed)
                        {
                            wet[n] = staging.wet;
                            dry[n] = frames[n];
                        }

                        // The guarded sample is finite: a gain of exactly 1 leaves it as it is.
                        const StereoPair x = frames[n] * inputGain;
                        StereoPair y =
                            memory[0].limitedStep(c, madeUp(limitComputedUnit(x) * b.stageDrive, b.g));
                        for (std::size_t k = 1; k <= Further; ++k)
                        {
                            const double wk = staging.w[k - 1];
                            if constexpr (!Fixed)
                                if (!(wk > 0.0)) continue;
                            const StereoPair yk = memory[k].limitedStep(c, madeUp(y, b.g));
                            y = y * (1.0 - wk) + yk * wk;
                        }
                        y = dcRun.apply(madeUp(y, b.g), b.dcAmount);
                        frames[n] = firstLowpass.step(b.lowpass, y);
                    }
                    for (int32 n = 0; n < count; ++n)
                    {
                        // The first low-pass's output is a sum. A gain of exactly 1 leaves every
                        // value as it is, a non-number too.
                        StereoPair out =
                            secondLowpass.step(b.lowpass, computedSoftClip(frames[n])) * outputGain[n];
                        if constexpr (!Fixed || Mixed)
                            if (!Fixed ? wet[n] != 1.0 : Mixed) out = dry[n] * (1.0 - wet[n]) + out * wet[n];
                        frames[n] = out;
                    }
                    chunkStart += count;
                });
            stage = memory;
            lowpassA = firstLowpass;
            lowpassB = secondLowpass;
            dc = dcRun;
        };
        const auto runStaging = [&]() __attribute__((always_inline))
        {
            switch (runs)
            {
            case 0u:
                run(std::integral_constant<std::size_t, 0>{}, std::false_type{}, std::true_type{});
                break;
            case 8u:
                run(std::integral_constant<std::size_t, 0>{}, std::true_type{}, std::true_type{});
                break;
            case 1u:
                run(std::integral_constant<std::size_t, 1>{}, std::false_type{}, std::true_type{});
                break;
            case 3u:
                run(std::integral_constant<std::size_t, 2>{}, std::false_type{}, std::true_type{});
                break;
            case 7u:
                run(std::integral_constant<std::size_t, 3>{}, std::false_type{}, std::true_type{});
                break;
            default:
                run(std::integral_constant<std::size_t, 3>{}, std::false_type{}, std::false_type{});
                break;
            }
        };
        if (wideLanes())
            inWideLanes(runStaging);
        else
            runStaging();

        if (sampleFrames > 0)
        {
            // The set in use after the block is its last frame's.
            filterStage[0].glide(glideFactor(sampleFrames - 1, sampleFrames));
            for (std::size_t k = 1; k < 4; ++k)
                filterStage[k].tune(filterStage[0].fraction, filterStage[0].q, filterStage[0].c);
        }
        for (std::size_t k = 0; k < 4; ++k) stage[k].store(filterStage[k]);
        lowpassA.store(outputLowpassA);
        lowpassB.store(outputLowpassB);
        dc.store(dcBlock);
    }

    DcRemover dcBlock; // dcBlockL, dcBlockR
    std::array<SmoothedBiquadStage, 4> filterStage{};
    // Smoothing pairs of the input gain, the output gain and poles²; they start at the
    // parameter defaults, not at the gains those map to.
    SmoothingPair inputPair{0.1, 0.1};
    SmoothingPair outputPair{1.0, 1.0};
    SmoothingPair polesPair{0.5, 0.5};
    // Whether a block has run: the first starts at its setting.
    bool started = false;
    // The stages' frequency of the last block, which the next glides from (0 before the first).
    double heldFraction = 0.0;
    BiquadStage outputLowpassA{};
    BiquadStage outputLowpassB{};

    // The stages every frame of the last block scanned runs (lStagingRuns), or kRunsVary
    // where its frames differ, with poles² before and after that block and its length.
    static constexpr unsigned kRunsVary = ~0u;
    std::uint64_t stagingFrom = 0;
    std::uint64_t stagingTo = 0;
    int32 stagingFrames = -1;
    unsigned stagingRuns = kRunsVary;

private:
    // v over the make-up divisor; a divisor of exactly 1 leaves every value as it is.
    static StereoPair madeUp(StereoPair v, double g)
    {
        if constexpr (Tuning::kMakeUp)
            return v / g;
        else
            return v;
    }

    // The stages every frame of the block runs, or kRunsVary. A block's staging values
    // follow from poles² before and after it and from its length alone, so the answer is
    // kept for blocks that repeat all three.
    unsigned blockStagingRuns(int32 sampleFrames)
    {
        const std::uint64_t from = std::bit_cast<std::uint64_t>(polesPair.paramFrom);
        const std::uint64_t to = std::bit_cast<std::uint64_t>(polesPair.paramTo);
        if (from != stagingFrom || to != stagingTo || sampleFrames != stagingFrames)
        {
            stagingFrom = from;
            stagingTo = to;
            stagingFrames = sampleFrames;
            stagingRuns = sampleFrames > 0
                              ? lStagingRuns(lStaging(polesPair.at(sampleFrames - 1, sampleFrames) * 4.0))
                              : kRunsVary;
            for (int32 i = 1; i < sampleFrames && stagingRuns != kRunsVary; ++i)
                if (lStagingRuns(lStaging(polesPair.at(sampleFrames - 1 - i, sampleFrames) * 4.0)) !=
                    stagingRuns)
                    stagingRuns = kRunsVary;
        }
        return stagingRuns;
    }
};
} // namespace taviromnivar::xyzfilters::lseries
