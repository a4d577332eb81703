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

// processFramePairs in the AVX forms where the processor has them, everything the steps
// call inlined: the same outputs and seeds either way.
template <typename T, class PairSteps>
inline void processFramePairsInWideLanes(T** inputs, T** outputs, int32 sampleFrames, uint32& seedL,
                                         uint32& seedR, PairSteps&& steps)
{
    inWideLanesWherePresent([&]
                            { processFramePairs<T>(inputs, outputs, sampleFrames, seedL, seedR, steps); });
}
} // namespace taviromnivar
