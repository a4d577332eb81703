// Whole-number floors and lane choices on a register pair, for effects that round both
// channels' samples to a grid side by side.
#pragma once

#include "host/StereoPair.h"

#include <immintrin.h>

namespace taviromnivar
{
// Each lane from ifSet where the mask's lane is set, from otherwise where it is clear.
inline StereoPair chooseLanes(__m128d mask, StereoPair ifSet, StereoPair otherwise)
{
    return _mm_or_pd(_mm_and_pd(mask, ifSet), _mm_andnot_pd(mask, otherwise));
}

// std::max(a, b) and std::min(a, b) in both lanes: b where it compares above (below) a,
// else a. The processor's maximum and minimum give their second operand unless the first
// compares above (below) it, so with the operands turned round they give the same lane
// for every pair of values, zeros of either sign and non-numbers included.
inline StereoPair pairMax(StereoPair a, StereoPair b)
{
    return _mm_max_pd(b, a);
}
inline StereoPair pairMin(StereoPair a, StereoPair b)
{
    return _mm_min_pd(b, a);
}

// std::floor of both lanes. Below 2^52 in size a lane's nearest whole number comes from
// adding and taking away 2^52 (exact there, the sign put back after), and the floor is
// that or one less; from 2^52 on, and for a lane that is not a number, the lane is its
// own floor. The unit tests hold it to the library's floor on every float and on doubles
// around every power of two.
inline StereoPair pairFloor(StereoPair y)
{
    const __m128d signBit = _mm_set1_pd(-0.0);
    const __m128d size = _mm_andnot_pd(signBit, y);
    const __m128d big = _mm_set1_pd(0x1p52);
    const __m128d nearest = _mm_or_pd(_mm_sub_pd(_mm_add_pd(size, big), big), _mm_and_pd(signBit, y));
    const __m128d above = _mm_cmpgt_pd(nearest, y);
    const __m128d floored = _mm_sub_pd(nearest, _mm_and_pd(above, _mm_set1_pd(1.0)));
    return chooseLanes(_mm_cmplt_pd(size, big), floored, y);
}

// pairFloor in functions compiled for AVX: the processor's rounding toward minus infinity
// in one step. It gives pairFloor's lanes for every value but a signalling non-number,
// which it makes quiet where pairFloor leaves it; no arithmetic result is one.
[[gnu::target("avx"), gnu::always_inline]] inline StereoPair pairFloorInAvx(StereoPair y)
{
    return _mm_round_pd(y, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
}

// truncateToInt of both lanes, the left in the lowest 32-bit lane of the result and the right
// in the next: a lane that is not a number becomes 0, the rest are held within the range
// (where the truncation of 2147483647 and of -2147483648 gives them) and truncated toward zero.
inline __m128i pairTruncatedToInt(StereoPair v)
{
    const __m128d numbers = _mm_and_pd(_mm_cmpeq_pd(v, v), v);
    const __m128d held =
        _mm_max_pd(_mm_min_pd(numbers, _mm_set1_pd(2147483647.0)), _mm_set1_pd(-2147483648.0));
    return _mm_cvttpd_epi32(held);
}
} // namespace taviromnivar
