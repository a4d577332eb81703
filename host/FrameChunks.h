// The frame loop in chunks, for effects whose steps are faster over many frames at once:
// every input of a chunk is read (and guarded) first, the steps turn the chunk into its
// outputs, then each frame gets its seed step and final dither. The seeds move as they
// do in processFrames, and the guard of each frame sees them as it does there: their
// sequence does not depend on the samples, so steps that do not read the seeds give
// exactly what they give frame by frame.
#pragma once

#include "host/FrameLoop.h"
#include "host/StereoPair.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <tuple>
#include <type_traits>

namespace taviromnivar
{
inline constexpr int32 kFrameChunk = 64;

// steps(left, right, count) turns the chunk's guarded samples, count of them in each
// array, into its outputs in place. Processing in place is safe. Steps that also take two
// arrays of seeds are handed each frame's seeds as the steps of processFrames see them,
// before the frame's step.
template <typename T, class ChunkSteps>
inline void processFrameChunks(T** inputs, T** outputs, int32 sampleFrames, uint32& seedL, uint32& seedR,
                               ChunkSteps&& steps, const FrameStyle& style = kStandardFrame)
{
    // The seeds' step alone, to follow the seeds each frame's guard sees.
    FrameStyle seedStepOnly = style;
    seedStepOnly.dither = FinalDither::None;
    // The dither alone, for seeds already stepped.
    FrameStyle ditherOnly = style;
    ditherOnly.seeds = SeedStep::Hold;
    double left[kFrameChunk];
    double right[kFrameChunk];
    uint32 frameSeedL[kFrameChunk];
    uint32 frameSeedR[kFrameChunk];
    for (int32 start = 0; start < sampleFrames; start += kFrameChunk)
    {
        const int32 count = std::min(kFrameChunk, sampleFrames - start);
        uint32 guardSeedL = seedL;
        uint32 guardSeedR = seedR;
        for (int32 i = 0; i < count; ++i)
        {
            double rawL = static_cast<double>(inputs[0][start + i]);
            double rawR = static_cast<double>(inputs[1][start + i]);
            if (style.silenceNonFinite)
            {
                if (!std::isfinite(rawL)) rawL = 0.0;
                if (!std::isfinite(rawR)) rawR = 0.0;
            }
            left[i] = style.guard ? guardDenormal(rawL, guardSeedL) : rawL;
            right[i] = style.guard ? guardDenormal(rawR, guardSeedR) : rawR;
            frameSeedL[i] = guardSeedL;
            frameSeedR[i] = guardSeedR;
            double unusedL = 0.0;
            double unusedR = 0.0;
            finishFrame<T>(unusedL, unusedR, guardSeedL, guardSeedR, seedStepOnly);
        }
        if constexpr (std::is_invocable_v<ChunkSteps&, double*, double*, int32, const uint32*, const uint32*>)
            steps(left, right, count, frameSeedL, frameSeedR);
        else
            steps(left, right, count);
        // Each frame's seeds after its step are the next frame's as the guard saw them (the
        // chunk's last ones after the last step): they are read back, not stepped again.
        for (int32 i = 0; i < count; ++i)
        {
            seedL = i + 1 < count ? frameSeedL[i + 1] : guardSeedL;
            seedR = i + 1 < count ? frameSeedR[i + 1] : guardSeedR;
            finishFrame<T>(left[i], right[i], seedL, seedR, ditherOnly);
            outputs[0][start + i] = static_cast<T>(left[i]);
            outputs[1][start + i] = static_cast<T>(right[i]);
        }
    }
}

// ditherToFloatKeepingSeed for both channels of a frame at once, each lane with the
// operations of its channel: the float rounding, the scale from the rounded value's
// exponent field and the noise from its seed. A lane whose float is zero, subnormal,
// infinite or not a number takes the single-channel path, both lanes then.
// The seeds come as the doubles they are less kSeedCentre: whole numbers of at most 32
// bits, so each is exactly the difference the single channel's dither takes.
inline void ditherCentredPairToFloat(StereoPair x, StereoPair centredSeed, uint32 seedL, uint32 seedR,
                                     float& left, float& right, double amplitude)
{
    const __m128i bits = _mm_castps_si128(_mm_cvtpd_ps(x));
    const __m128i fieldBits = _mm_and_si128(bits, _mm_set1_epi32(0x7f800000));
    const __m128i special = _mm_or_si128(_mm_cmpeq_epi32(fieldBits, _mm_setzero_si128()),
                                         _mm_cmpeq_epi32(fieldBits, _mm_set1_epi32(0x7f800000)));
    if ((_mm_movemask_ps(_mm_castsi128_ps(special)) & 3) != 0) [[unlikely]]
    {
        left = ditherToFloatKeepingSeed(x[0], seedL, amplitude);
        right = ditherToFloatKeepingSeed(x[1], seedR, amplitude);
        return;
    }
    // ditherScaleFromField(field, 127) in both lanes is 2^(field - 127 + kExponentOffset
    // + 1): the float of the field alone, 2^(field - 127) exactly as a double, times
    // 2^(kExponentOffset + 1), a factor taken into the amplitude. Scaling by a power of
    // two is exact while nothing leaves the normal range, and nothing does (the noise
    // before the scale is zero or at least the amplitude, far above the smallest normal
    // double, and the scale at most 2^190), so the sum gets the same bits.
    static_assert(kExponentOffset + 1 == 63);
    const StereoPair fieldValue = _mm_cvtps_pd(_mm_castsi128_ps(fieldBits));
    x += fieldValue * (centredSeed * (amplitude * 0x1p63));
    const __m128 rounded = _mm_cvtpd_ps(x);
    left = _mm_cvtss_f32(rounded);
    right = _mm_cvtss_f32(_mm_shuffle_ps(rounded, rounded, 1));
}

// The same with the seeds as the doubles they are.
inline void ditherPairToFloat(StereoPair x, StereoPair seed, uint32 seedL, uint32 seedR, float& left,
                              float& right, double amplitude)
{
    ditherCentredPairToFloat(x, seed - kSeedCentre, seedL, seedR, left, right, amplitude);
}

// The same with the seeds read as doubles here.
inline void ditherPairToFloat(StereoPair x, uint32 seedL, uint32 seedR, float& left, float& right,
                              double amplitude = kStandardDither)
{
    ditherPairToFloat(x, pairOf(static_cast<double>(seedL), static_cast<double>(seedR)), seedL, seedR, left,
                      right, amplitude);
}

// Both channels' seeds side by side, the left in the lowest 32-bit lane and the right in
// the next: one xorshift32 step of each, and each read as the double it is (its top bit
// flipped, read as a signed number and moved back up by 2^31, every step exact).
inline __m128i pairSeedStep(__m128i seeds)
{
    seeds = _mm_xor_si128(seeds, _mm_slli_epi32(seeds, 13));
    seeds = _mm_xor_si128(seeds, _mm_srli_epi32(seeds, 17));
    return _mm_xor_si128(seeds, _mm_slli_epi32(seeds, 5));
}
inline StereoPair pairSeedValues(__m128i seeds)
{
    const __m128i flipped = _mm_xor_si128(seeds, _mm_set1_epi32(std::numeric_limits<int>::min()));
    return _mm_add_pd(_mm_cvtepi32_pd(flipped), _mm_set1_pd(2147483648.0));
}
// The same less kSeedCentre, 2^31 - 1: the flipped seed read as a signed number is the
// seed less 2^31, and one more is the seed less the centre (every step exact).
inline StereoPair pairCentredSeedValues(__m128i seeds)
{
    const __m128i flipped = _mm_xor_si128(seeds, _mm_set1_epi32(std::numeric_limits<int>::min()));
    static_assert(kSeedCentre == 2147483647.0);
    return _mm_add_pd(_mm_cvtepi32_pd(flipped), _mm_set1_pd(1.0));
}
inline uint32 leftSeed(__m128i seeds)
{
    return static_cast<uint32>(_mm_cvtsi128_si32(seeds));
}
inline uint32 rightSeed(__m128i seeds)
{
    return static_cast<uint32>(_mm_cvtsi128_si32(_mm_shuffle_epi32(seeds, 1)));
}

// The same seeds as four unsigned 32-bit lanes, the type their step works in. A loop in
// the AVX forms that carries them so keeps one copy of them across the steps' library
// calls, where carrying them as __m128i kept two (the step's shifts and its exclusive ors
// each reading their own). The two-operand forms keep __m128i: there the lanes gain
// nothing and can cost busy loops a few more copies.
using SeedLanes = uint32 __attribute__((vector_size(16)));
inline SeedLanes pairSeedStep(SeedLanes seeds)
{
    seeds ^= seeds << 13;
    seeds ^= seeds >> 17;
    return seeds ^ (seeds << 5);
}
inline StereoPair pairSeedValues(SeedLanes seeds)
{
    return pairSeedValues(reinterpret_cast<__m128i>(seeds));
}
inline StereoPair pairCentredSeedValues(SeedLanes seeds)
{
    return pairCentredSeedValues(reinterpret_cast<__m128i>(seeds));
}
inline uint32 leftSeed(SeedLanes seeds)
{
    return leftSeed(reinterpret_cast<__m128i>(seeds));
}
inline uint32 rightSeed(SeedLanes seeds)
{
    return rightSeed(reinterpret_cast<__m128i>(seeds));
}

// seedToUnit of each lane's seed, given as the double it is: s 2^-32 + (s 2^-64 + s 2^-96).
// The sum in brackets is of two exact products and rounds once; the product of s and the
// double 2^-64 + 2^-96 is the same real number and rounds once too, so it is the same.
inline StereoPair pairSeedsToUnit(StereoPair seeds)
{
    return seeds * 0x1p-32 + seeds * (0x1p-64 + 0x1p-96);
}

// guardDenormal for both channels of a frame: each lane is kept where it is not below the
// threshold, and a lane that is takes its seed's value, as the single channel's guard
// gives it.
inline StereoPair guardPair(StereoPair x, uint32 seedL, uint32 seedR)
{
    if (anyLane(pairMagnitude(x) < splat<StereoPair>(kGuardThreshold))) [[unlikely]]
        return pairOf(guardDenormal(x[0], seedL), guardDenormal(x[1], seedR));
    return x;
}

// One frame's steps of processFramePairs: steps(x), or steps(x, raw) for steps that also
// take the pair as read, before the guard.
template <class PairSteps> inline void runPairSteps(PairSteps& steps, StereoPair& x, StereoPair raw)
{
    if constexpr (std::is_invocable_v<PairSteps&, StereoPair&, StereoPair>)
        steps(x, raw);
    else
        steps(x);
}

// processFramePairs in the float operation, for frames whose seeds take one plain step and
// that are dithered to float: the seeds side by side too, in two 32-bit lanes (Seeds is
// __m128i or SeedLanes).
template <class Seeds, class PairSteps>
inline void processFloatFramePairs(float** inputs, float** outputs, int32 sampleFrames, uint32& seedL,
                                   uint32& seedR, PairSteps& steps, const FrameStyle& style, double amplitude)
{
    Seeds seeds =
        reinterpret_cast<Seeds>(_mm_setr_epi32(static_cast<int>(seedL), static_cast<int>(seedR), 0, 0));
    for (int32 i = 0; i < sampleFrames; ++i)
    {
        StereoPair frame = pairOf(static_cast<double>(inputs[0][i]), static_cast<double>(inputs[1][i]));
        if (style.silenceNonFinite) frame = pairFiniteOrZero(frame);
        const StereoPair raw = frame;
        if (style.guard) frame = guardPair(frame, leftSeed(seeds), rightSeed(seeds));
        runPairSteps(steps, frame, raw);
        seeds = pairSeedStep(seeds);
        ditherCentredPairToFloat(frame, pairCentredSeedValues(seeds), leftSeed(seeds), rightSeed(seeds),
                                 outputs[0][i], outputs[1][i], amplitude);
    }
    seedL = leftSeed(seeds);
    seedR = rightSeed(seeds);
}

// processFrames for steps that hold both channels of a frame side by side: steps(frame)
// (or steps(frame, raw)) turns the guarded pair of one frame into its outputs in place.
// The frame is read, guarded (both lanes tested against the threshold at once) and its
// seeds stepped as there; in the float operation both dithers then run side by side
// (ditherPairToFloat). Each lane sees its channel's operations, so the outputs are those
// of processFrames. The float loop carries the seeds as Seeds (SeedLanes in the AVX forms).
template <typename T, class PairSteps, class Seeds = __m128i>
inline void processFramePairs(T** inputs, T** outputs, int32 sampleFrames, uint32& seedL, uint32& seedR,
                              PairSteps&& steps, const FrameStyle& style = kStandardFrame)
{
    constexpr bool kFloat = std::is_same_v<T, float>;
    const bool pairedDither = kFloat && style.dither != FinalDither::None;
    const double amplitude = style.dither == FinalDither::FloatFine ? kFineDither : kStandardDither;
    if constexpr (kFloat)
    {
        if (pairedDither && style.seeds == SeedStep::Plain)
        {
            processFloatFramePairs<Seeds>(inputs, outputs, sampleFrames, seedL, seedR, steps, style,
                                          amplitude);
            return;
        }
    }
    FrameStyle seedStepOnly = style;
    seedStepOnly.dither = FinalDither::None;
    // The seeds in locals for the block, where the outputs' stores leave them in registers.
    uint32 blockSeedL = seedL;
    uint32 blockSeedR = seedR;
    for (int32 i = 0; i < sampleFrames; ++i)
    {
        StereoPair frame = pairOf(static_cast<double>(inputs[0][i]), static_cast<double>(inputs[1][i]));
        if (style.silenceNonFinite) frame = pairFiniteOrZero(frame);
        const StereoPair raw = frame;
        if (style.guard) frame = guardPair(frame, blockSeedL, blockSeedR);
        runPairSteps(steps, frame, raw);
        if constexpr (kFloat)
        {
            if (pairedDither)
            {
                double unusedL = 0.0;
                double unusedR = 0.0;
                finishFrame<T>(unusedL, unusedR, blockSeedL, blockSeedR, seedStepOnly);
                ditherPairToFloat(frame, blockSeedL, blockSeedR, outputs[0][i], outputs[1][i], amplitude);
                continue;
            }
        }
        double left = frame[0];
        double right = frame[1];
        finishFrame<T>(left, right, blockSeedL, blockSeedR, style);
        outputs[0][i] = static_cast<T>(left);
        outputs[1][i] = static_cast<T>(right);
    }
    seedL = blockSeedL;
    seedR = blockSeedR;
}

// processFramePairChunks in the float operation, for frames whose seeds take one plain
// step and that are dithered to float: the seeds side by side too, in two 32-bit lanes,
// stepped once a frame for the chunk's guards and kept for its dithers (each frame's
// dither reads its seeds after the step, which are the next frame's guard's).
template <class PairChunkSteps>
inline void processFloatFramePairChunks(float** inputs, float** outputs, int32 sampleFrames, uint32& seedL,
                                        uint32& seedR, PairChunkSteps& steps, const FrameStyle& style,
                                        double amplitude)
{
    StereoPair frames[kFrameChunk];
    __m128i frameSeeds[kFrameChunk];
    __m128i seeds = _mm_setr_epi32(static_cast<int>(seedL), static_cast<int>(seedR), 0, 0);
    for (int32 start = 0; start < sampleFrames; start += kFrameChunk)
    {
        const int32 count = std::min(kFrameChunk, sampleFrames - start);
        __m128i guardSeeds = seeds;
        for (int32 i = 0; i < count; ++i)
        {
            StereoPair frame =
                pairOf(static_cast<double>(inputs[0][start + i]), static_cast<double>(inputs[1][start + i]));
            if (style.silenceNonFinite) frame = pairFiniteOrZero(frame);
            if (style.guard) frame = guardPair(frame, leftSeed(guardSeeds), rightSeed(guardSeeds));
            frames[i] = frame;
            guardSeeds = pairSeedStep(guardSeeds);
            frameSeeds[i] = guardSeeds;
        }
        steps(frames, count);
        for (int32 i = 0; i < count; ++i)
        {
            const __m128i after = frameSeeds[i];
            ditherCentredPairToFloat(frames[i], pairCentredSeedValues(after), leftSeed(after),
                                     rightSeed(after), outputs[0][start + i], outputs[1][start + i],
                                     amplitude);
        }
        seeds = guardSeeds;
    }
    seedL = leftSeed(seeds);
    seedR = rightSeed(seeds);
}

// processFrameChunks for steps that hold both channels of a frame side by side:
// steps(frames, count) turns the chunk's guarded frames, one pair each, into its outputs
// in place. The frames are read, guarded and their seeds stepped as there; in the float
// operation both dithers of a frame then run side by side too (ditherPairToFloat, each
// lane its channel's dither), so the chunk never leaves its pairs.
template <typename T, class PairChunkSteps>
inline void processFramePairChunks(T** inputs, T** outputs, int32 sampleFrames, uint32& seedL, uint32& seedR,
                                   PairChunkSteps&& steps, const FrameStyle& style = kStandardFrame)
{
    FrameStyle seedStepOnly = style;
    seedStepOnly.dither = FinalDither::None;
    FrameStyle ditherOnly = style;
    ditherOnly.seeds = SeedStep::Hold;
    constexpr bool kFloat = std::is_same_v<T, float>;
    const bool pairedDither =
        kFloat && (style.dither == FinalDither::Float || style.dither == FinalDither::FloatFine);
    const double amplitude = style.dither == FinalDither::FloatFine ? kFineDither : kStandardDither;
    if constexpr (kFloat)
    {
        if (pairedDither && style.seeds == SeedStep::Plain)
        {
            processFloatFramePairChunks(inputs, outputs, sampleFrames, seedL, seedR, steps, style, amplitude);
            return;
        }
    }
    StereoPair frames[kFrameChunk];
    uint32 frameSeedL[kFrameChunk];
    uint32 frameSeedR[kFrameChunk];
    for (int32 start = 0; start < sampleFrames; start += kFrameChunk)
    {
        const int32 count = std::min(kFrameChunk, sampleFrames - start);
        uint32 guardSeedL = seedL;
        uint32 guardSeedR = seedR;
        for (int32 i = 0; i < count; ++i)
        {
            double rawL = static_cast<double>(inputs[0][start + i]);
            double rawR = static_cast<double>(inputs[1][start + i]);
            if (style.silenceNonFinite)
            {
                if (!std::isfinite(rawL)) rawL = 0.0;
                if (!std::isfinite(rawR)) rawR = 0.0;
            }
            // The guard changes only a lane below its threshold: both lanes are tested at
            // once, and only a frame with such a lane takes the guard of each channel.
            frames[i] = pairOf(rawL, rawR);
            if (style.guard) frames[i] = guardPair(frames[i], guardSeedL, guardSeedR);
            frameSeedL[i] = guardSeedL;
            frameSeedR[i] = guardSeedR;
            double unusedL = 0.0;
            double unusedR = 0.0;
            finishFrame<T>(unusedL, unusedR, guardSeedL, guardSeedR, seedStepOnly);
        }
        steps(frames, count);
        for (int32 i = 0; i < count; ++i)
        {
            seedL = i + 1 < count ? frameSeedL[i + 1] : guardSeedL;
            seedR = i + 1 < count ? frameSeedR[i + 1] : guardSeedR;
            if constexpr (kFloat)
            {
                if (pairedDither)
                {
                    ditherPairToFloat(frames[i], seedL, seedR, outputs[0][start + i], outputs[1][start + i],
                                      amplitude);
                    continue;
                }
            }
            double left = frames[i][0];
            double right = frames[i][1];
            finishFrame<T>(left, right, seedL, seedR, ditherOnly);
            outputs[0][start + i] = static_cast<T>(left);
            outputs[1][start + i] = static_cast<T>(right);
        }
    }
}

// processFramePairChunks for steps that also read the seeds: steps(frames, count, seeds)
// is handed beside the chunk's guarded frames each frame's two seeds as the steps of
// processFrames see them, before the frame's step, read as the doubles they are (the left
// in the low lane). The seeds stay side by side in two 32-bit lanes, and the plain step
// runs on both at once (pairSeedStep); other steps take each channel's. A frame's dither
// reads the seeds after its step, which are the next frame's.
template <typename T, class SeededPairChunkSteps>
inline void processSeededFramePairChunks(T** inputs, T** outputs, int32 sampleFrames, uint32& seedL,
                                         uint32& seedR, SeededPairChunkSteps&& steps,
                                         const FrameStyle& style = kStandardFrame)
{
    FrameStyle seedStepOnly = style;
    seedStepOnly.dither = FinalDither::None;
    FrameStyle ditherOnly = style;
    ditherOnly.seeds = SeedStep::Hold;
    constexpr bool kFloat = std::is_same_v<T, float>;
    const bool pairedDither =
        kFloat && (style.dither == FinalDither::Float || style.dither == FinalDither::FloatFine);
    const double amplitude = style.dither == FinalDither::FloatFine ? kFineDither : kStandardDither;
    const auto stepSeeds = [&](__m128i both)
    {
        if (style.seeds == SeedStep::Plain) return pairSeedStep(both);
        uint32 left = leftSeed(both);
        uint32 right = rightSeed(both);
        double unusedL = 0.0;
        double unusedR = 0.0;
        finishFrame<T>(unusedL, unusedR, left, right, seedStepOnly);
        return _mm_setr_epi32(static_cast<int>(left), static_cast<int>(right), 0, 0);
    };
    StereoPair frames[kFrameChunk];
    // Each frame's seeds before its step, and at the end those after the chunk's last one.
    __m128i frameSeeds[kFrameChunk + 1];
    StereoPair seedValues[kFrameChunk + 1];
    __m128i seeds = _mm_setr_epi32(static_cast<int>(seedL), static_cast<int>(seedR), 0, 0);
    for (int32 start = 0; start < sampleFrames; start += kFrameChunk)
    {
        const int32 count = std::min(kFrameChunk, sampleFrames - start);
        for (int32 i = 0; i < count; ++i)
        {
            StereoPair frame =
                pairOf(static_cast<double>(inputs[0][start + i]), static_cast<double>(inputs[1][start + i]));
            if (style.silenceNonFinite) frame = pairFiniteOrZero(frame);
            if (style.guard) frame = guardPair(frame, leftSeed(seeds), rightSeed(seeds));
            frames[i] = frame;
            frameSeeds[i] = seeds;
            seedValues[i] = pairSeedValues(seeds);
            seeds = stepSeeds(seeds);
        }
        frameSeeds[count] = seeds;
        seedValues[count] = pairSeedValues(seeds);
        steps(frames, count, static_cast<const StereoPair*>(seedValues));
        for (int32 i = 0; i < count; ++i)
        {
            const __m128i after = frameSeeds[i + 1];
            if constexpr (kFloat)
            {
                if (pairedDither)
                {
                    ditherPairToFloat(frames[i], seedValues[i + 1], leftSeed(after), rightSeed(after),
                                      outputs[0][start + i], outputs[1][start + i], amplitude);
                    continue;
                }
            }
            double left = frames[i][0];
            double right = frames[i][1];
            uint32 afterL = leftSeed(after);
            uint32 afterR = rightSeed(after);
            finishFrame<T>(left, right, afterL, afterR, ditherOnly);
            outputs[0][start + i] = static_cast<T>(left);
            outputs[1][start + i] = static_cast<T>(right);
        }
    }
    seedL = leftSeed(seeds);
    seedR = rightSeed(seeds);
}

// The sums of K neighbouring frames of chunkFilterSums, the first one's value at values[0].
template <std::size_t N, int32 K, class Tap>
inline void neighbourFilterSums(const Tap* taps, const StereoPair* values, StereoPair* sums)
{
    StereoPair sum[K];
    for (int32 f = 0; f < K; ++f) sum[f] = splat<StereoPair>(0.0);
    for (std::size_t k = 0; k < N; ++k)
        for (int32 f = 0; f < K; ++f) sum[f] += taps[k] * values[f - static_cast<int32>(k)];
    for (int32 f = 0; f < K; ++f) sums[f] = sum[f];
}

// A wide value from two pairs, the first in the low half; and each half as a pair.
[[gnu::target("avx"), gnu::always_inline]] inline WidePair wideOf(StereoPair low, StereoPair high)
{
    const __m256d w = _mm256_castpd128_pd256(reinterpret_cast<__m128d>(low));
    return reinterpret_cast<WidePair>(_mm256_insertf128_pd(w, reinterpret_cast<__m128d>(high), 1));
}
[[gnu::target("avx"), gnu::always_inline]] inline StereoPair lowHalf(WidePair w)
{
    return reinterpret_cast<StereoPair>(_mm256_castpd256_pd128(reinterpret_cast<__m256d>(w)));
}
[[gnu::target("avx"), gnu::always_inline]] inline StereoPair highHalf(WidePair w)
{
    return reinterpret_cast<StereoPair>(_mm256_extractf128_pd(reinterpret_cast<__m256d>(w), 1));
}

// A tap of chunkFilterSums for two frames' pairs in one wide register.
template <class Tap> [[gnu::target("avx"), gnu::always_inline]] inline WidePair wideTap(Tap tap)
{
    if constexpr (std::is_same_v<Tap, double>)
        return WidePair{tap, tap, tap, tap};
    else
        return WidePair{tap[0], tap[1], tap[0], tap[1]};
}

// The sums of chunkFilterSums for the chunk's whole groups of eight frames, two frames'
// pairs in each wide register, every lane with its frame's operations in order: the same
// sums. Returns how many frames it took.
template <std::size_t N, class Tap>
[[gnu::target("avx")]] int32 chunkFilterSumsWide(const Tap* taps, const StereoPair* values, int32 count,
                                                 StereoPair* sums)
{
    constexpr int32 kWide = 4;
    int32 f = 0;
    for (; f + 2 * kWide <= count; f += 2 * kWide)
    {
        WidePair sum[kWide];
        for (int32 j = 0; j < kWide; ++j) sum[j] = WidePair{0.0, 0.0, 0.0, 0.0};
        for (std::size_t k = 0; k < N; ++k)
        {
            const WidePair tap = wideTap(taps[k]);
            for (int32 j = 0; j < kWide; ++j)
                sum[j] += tap * loadWide(values + f + 2 * j - static_cast<int32>(k));
        }
        for (int32 j = 0; j < kWide; ++j) storeWide(sums + f + 2 * j, sum[j]);
    }
    return f;
}

// The sums of an N-tap linear filter over a chunk's frames, both channels side by side,
// one lane each. The values lie in time order, N - 1 before the chunk's first; frame f's
// sum starts at 0 and adds taps[k] times the value k frames back, values[f - k], for k
// from 0 up. No sum reads another's result, so those of neighbouring frames run together
// (eight at once in the wide lanes where the processor has them), and each is the one a
// frame-by-frame loop gives. A tap is a double or a pair.
template <std::size_t N, class Tap>
inline void chunkFilterSums(const Tap* taps, const StereoPair* values, int32 count, StereoPair* sums)
{
    constexpr int32 kTogether = 4;
    int32 f = wideLanes() ? chunkFilterSumsWide<N>(taps, values, count, sums) : 0;
    for (; f + kTogether <= count; f += kTogether)
        neighbourFilterSums<N, kTogether>(taps, values + f, sums + f);
    for (; f < count; ++f) neighbourFilterSums<N, 1>(taps, values + f, sums + f);
}

// chunkFilterSums over the first Taps of the N taps when no more than those can be other
// than zero, the count doubling from two up to N.
template <std::size_t N, std::size_t Taps = 2, class Tap>
inline void chunkFilterSumsOverLeading(const Tap* taps, std::size_t used, const StereoPair* values,
                                       int32 count, StereoPair* sums)
{
    if constexpr (Taps >= N)
        chunkFilterSums<N>(taps, values, count, sums);
    else if (used <= Taps)
        chunkFilterSums<Taps>(taps, values, count, sums);
    else
        chunkFilterSumsOverLeading<N, 2 * Taps>(taps, used, values, count, sums);
}

// chunkFilterSums for N taps of which only the first `used` may be other than zero. A
// zero tap's term on a finite value is a zero, and adding a zero leaves a sum that started
// at +0 as it was (such a sum is never -0), so while every value the chunk reads is
// finite the sums take only the leading taps; otherwise all N.
template <std::size_t N, class Tap>
inline void chunkFilterSumsOfUsedTaps(const Tap* taps, std::size_t used, const StereoPair* values,
                                      int32 count, StereoPair* sums)
{
    const StereoPair largest = splat<StereoPair>(std::numeric_limits<double>::max());
    const int32 first = 1 - static_cast<int32>(N);
    auto finite = pairMagnitude(values[first]) <= largest;
    for (int32 f = first + 1; f < count; ++f) finite &= pairMagnitude(values[f]) <= largest;
    if (!anyLane(~finite))
        chunkFilterSumsOverLeading<N>(taps, used, values, count, sums);
    else
        chunkFilterSums<N>(taps, values, count, sums);
}

// Runs every pass below `passes` over every frame below `frames` so that each pass takes
// the frames in order and each frame the passes in order, as a frame-by-frame loop over
// the passes would, but staggered: pass p takes frame n at turn n + p.
// turn(first, last, t) runs passes first to last of turn t, pass p on frame t - p; they
// work on different frames and do not wait for each other, so a turn can run them side
// by side. For chains of passes whose state each pass keeps to itself.
template <class Turn> inline void staggeredTurns(int32 passes, int32 frames, Turn&& turn)
{
    for (int32 t = 0; t < frames + passes - 1; ++t)
        turn(std::max<int32>(0, t - frames + 1), std::min<int32>(passes - 1, t), t);
}

// staggeredTurns, with the turns where every pass has a frame (passes - 1 up to before
// frames) handed together to full(fromTurn, toTurn), for steps that run those in wider
// lanes; the others go to turn(first, last, t) as there.
template <class Turn, class FullTurns>
inline void staggeredTurnsWithFull(int32 passes, int32 frames, Turn&& turn, FullTurns&& full)
{
    const int32 firstFull = passes - 1;
    if (frames <= firstFull)
    {
        staggeredTurns(passes, frames, turn);
        return;
    }
    for (int32 t = 0; t < firstFull; ++t) turn(0, t, t);
    full(firstFull, frames);
    for (int32 t = frames; t < frames + passes - 1; ++t) turn(t - frames + 1, passes - 1, t);
}

// A chunk through fast(left, right, count), which gives false when a result came out
// not finite: effects that restart their state on such a result, which every later frame
// must see, run fast paths that do not. Then the state (each object named) is put back
// as it was, and the chunk runs again from its inputs frame by frame through
// frame(sampleL, sampleR).
template <class Fast, class Frame, class... State>
inline void chunkOrFrameByFrame(double* left, double* right, int32 count, Fast&& fast, Frame&& frame,
                                State&... state)
{
    const std::tuple<State...> saved{state...};
    double inL[kFrameChunk];
    double inR[kFrameChunk];
    std::copy(left, left + count, inL);
    std::copy(right, right + count, inR);
    if (fast(left, right, count)) return;
    std::tie(state...) = saved;
    for (int32 n = 0; n < count; ++n)
    {
        left[n] = inL[n];
        right[n] = inR[n];
        frame(left[n], right[n]);
    }
}
} // namespace taviromnivar
