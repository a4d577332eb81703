// processFramePairChunks with both channels' seeds side by side as well, in two 32-bit
// lanes of one register, for the float operation where the seeds take one plain step a
// frame and the frames are dithered to float: the chunked form of processFloatFramePairs.
// Each frame's guard sees the seeds before its step and its dither the seeds after it,
// as in processFramePairChunks, so the outputs and the seeds are that loop's.
#pragma once

#include "host/FrameChunks.h"

namespace taviromnivar
{
template <class PairChunkSteps>
inline void processFloatFramePairChunks(float** inputs, float** outputs, int32 sampleFrames, uint32& seedL,
                                        uint32& seedR, PairChunkSteps& steps, const FrameStyle& style,
                                        double amplitude)
{
    StereoPair frames[kFrameChunk];
    // The seeds after each frame's step: the ones its dither reads.
    __m128i ditherSeeds[kFrameChunk];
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
            seeds = pairSeedStep(seeds);
            ditherSeeds[i] = seeds;
        }
        steps(frames, count);
        for (int32 i = 0; i < count; ++i)
            ditherPairToFloat(frames[i], pairSeedValues(ditherSeeds[i]), leftSeed(ditherSeeds[i]),
                              rightSeed(ditherSeeds[i]), outputs[0][start + i], outputs[1][start + i],
                              amplitude);
    }
    seedL = leftSeed(seeds);
    seedR = rightSeed(seeds);
}

// processFramePairChunks, its seeds side by side where the operation and the style allow
// (processFloatFramePairChunks); the same outputs and seeds either way.
template <typename T, class PairChunkSteps>
inline void processFramePairChunksSeedsPaired(T** inputs, T** outputs, int32 sampleFrames, uint32& seedL,
                                              uint32& seedR, PairChunkSteps&& steps,
                                              const FrameStyle& style = kStandardFrame)
{
    if constexpr (std::is_same_v<T, float>)
    {
        const bool floatDither = style.dither == FinalDither::Float || style.dither == FinalDither::FloatFine;
        if (floatDither && style.seeds == SeedStep::Plain)
        {
            const double amplitude = style.dither == FinalDither::FloatFine ? kFineDither : kStandardDither;
            processFloatFramePairChunks(inputs, outputs, sampleFrames, seedL, seedR, steps, style, amplitude);
            return;
        }
    }
    processFramePairChunks<T>(inputs, outputs, sampleFrames, seedL, seedR, steps, style);
}
} // namespace taviromnivar
