// Steps compiled for AVX alone where the processor has it (never with fused multiply-add,
// which would round differently): the same operations lane by lane in the three-operand
// forms, with fewer copies and reloads.
#pragma once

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
} // namespace taviromnivar
