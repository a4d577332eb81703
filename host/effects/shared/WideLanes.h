// Steps compiled for AVX alone where the processor has it (never with fused multiply-add,
// which would round differently): the same operations lane by lane in the three-operand
// forms, with fewer copies and reloads.
#pragma once

#include "host/FrameChunks.h"
#include "host/StereoPair.h"

namespace taviromnivar
{
// body() compiled for AVX alone, everything it calls inlined into it so that all of it
// takes the AVX forms: the same operations lane by lane. For callers that checked
// wideLanes().
template <class Body> [[gnu::target("avx"), gnu::flatten]] inline void inWideLanes(Body&& body)
{
    body();
}

// body() in the AVX forms where wideLanes() says so, in the plain ones otherwise: the same
// results either way.
template <class Body> inline void inWideLanesWherePresent(Body&& body)
{
    if (wideLanes())
        inWideLanes(body);
    else
        body();
}

// processFramePairs of the standard frame compiled for AVX as a whole, the steps inlined
// into it: the same operations in the same order, in the three-operand forms. The loop's
// arguments are its own, not reached through a capture, so what the steps hold stays in
// registers as in the plain form.
template <typename T, class PairSteps>
[[gnu::target("avx"), gnu::flatten]] void processFramePairsWide(T** inputs, T** outputs, int32 sampleFrames,
                                                                uint32& seedL, uint32& seedR,
                                                                PairSteps& steps)
{
    processFramePairs<T, PairSteps&, SeedLanes>(inputs, outputs, sampleFrames, seedL, seedR, steps);
}

// processFramePairs of the standard frame in the AVX forms where the processor has them:
// the same outputs and seeds either way.
template <typename T, class PairSteps>
inline void processFramePairsInWideLanes(T** inputs, T** outputs, int32 sampleFrames, uint32& seedL,
                                         uint32& seedR, PairSteps&& steps)
{
    if (wideLanes())
        processFramePairsWide<T>(inputs, outputs, sampleFrames, seedL, seedR, steps);
    else
        processFramePairs<T>(inputs, outputs, sampleFrames, seedL, seedR, steps);
}
} // namespace taviromnivar
