// Both channels' values of one step in one register: GCC's vector extension over two
// doubles. Every operation works lane by lane with the rounding of the double one, so a
// step written for a double gives, on a pair, the left and the right results it gives
// on each, and the processor does both at once.
#pragma once

#include <cmath>
#include <immintrin.h>
#include <limits>

namespace taviromnivar
{
using StereoPair = double __attribute__((vector_size(16)));

inline StereoPair pairOf(double left, double right)
{
    return StereoPair{left, right};
}

// Both lanes without their signs, as std::fabs gives each.
inline StereoPair pairMagnitude(StereoPair v)
{
    return reinterpret_cast<StereoPair>(
        _mm_and_pd(reinterpret_cast<__m128d>(v), _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL))));
}

// Both lanes' square roots, each rounded as std::sqrt rounds it.
inline StereoPair pairSquareRoot(StereoPair v)
{
    return reinterpret_cast<StereoPair>(_mm_sqrt_pd(reinterpret_cast<__m128d>(v)));
}

// Both lanes rounded to float and widened back, as static_cast<double>(static_cast<float>(x))
// gives each: a pair that stands for two floats.
inline StereoPair pairRoundedToFloat(StereoPair v)
{
    return reinterpret_cast<StereoPair>(_mm_cvtps_pd(_mm_cvtpd_ps(reinterpret_cast<__m128d>(v))));
}

// Whether a lane-by-lane comparison of two pairs holds in either lane.
template <class LaneTest> inline bool anyLane(LaneTest test)
{
    static_assert(sizeof(LaneTest) == sizeof(StereoPair));
    return _mm_movemask_pd(reinterpret_cast<__m128d>(test)) != 0;
}

// Two pairs in one 256-bit register, for functions compiled for AVX alone (never with
// fused multiply-add, which would round differently): the same operations lane by lane,
// four lanes at once.
using WidePair = double __attribute__((vector_size(32)));

// Two neighbouring pairs as one wide value, and back, in the wide paths.
[[gnu::target("avx"), gnu::always_inline]] inline WidePair loadWide(const StereoPair* pairs)
{
    WidePair w;
    __builtin_memcpy(&w, pairs, sizeof w);
    return w;
}
[[gnu::target("avx"), gnu::always_inline]] inline void storeWide(StereoPair* pairs, WidePair w)
{
    __builtin_memcpy(pairs, &w, sizeof w);
}

// The two pairs in each other's places.
[[gnu::target("avx"), gnu::always_inline]] inline WidePair swapHalves(WidePair v)
{
    const __m256d w = reinterpret_cast<__m256d>(v);
    return reinterpret_cast<WidePair>(_mm256_permute2f128_pd(w, w, 1));
}

// The four lanes without their signs, as std::fabs gives each.
[[gnu::target("avx"), gnu::always_inline]] inline WidePair magnitudeWide(WidePair v)
{
    const __m256d noSign = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
    return reinterpret_cast<WidePair>(_mm256_and_pd(reinterpret_cast<__m256d>(v), noSign));
}

// Whether the wide paths run: where the processor and the system support AVX, unless
// switched off (so that tests can run both paths and compare them).
inline bool detectWideLanes()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}
inline const bool kWideLanesOnThisProcessor = detectWideLanes();
inline bool wideLanesSwitchedOn = true;
inline bool wideLanes()
{
    return kWideLanesOnThisProcessor && wideLanesSwitchedOn;
}

// A value for both lanes, or the double itself.
template <class V> inline V splat(double v)
{
    if constexpr (sizeof(V) == sizeof(double))
        return v;
    else
        return V{v, v};
}

// Each lane as it is where it is finite, and zero where it is an infinity or not a number:
// what a state gets that starts again from rest rather than keep such a value.
inline StereoPair pairFiniteOrZero(StereoPair v)
{
    return pairMagnitude(v) <= std::numeric_limits<double>::max() ? v : splat<StereoPair>(0.0);
}

// The same for one value, or for a pair, so that one step body serves a channel and both.
[[gnu::always_inline]] inline double finiteOrZero(double x)
{
    return std::isfinite(x) ? x : 0.0;
}
[[gnu::always_inline]] inline StereoPair finiteOrZero(StereoPair v)
{
    return pairFiniteOrZero(v);
}

// Limits x to lo..hi, both ends included; a NaN passes unchanged.
inline double clampSample(double x, double lo, double hi)
{
    if (x > hi) return hi;
    if (x < lo) return lo;
    return x;
}

// clampSample on each lane, for lo no greater than hi: the processor's smaller of hi and x
// gives hi only where hi < x holds, and x otherwise (a NaN and an equal value included),
// and the larger of lo and that gives lo only where lo > it holds; so each lane gets the
// bits clampSample gives it.
inline StereoPair clampSamplePair(StereoPair x, double lo, double hi)
{
    const __m128d held = _mm_min_pd(_mm_set1_pd(hi), reinterpret_cast<__m128d>(x));
    return reinterpret_cast<StereoPair>(_mm_max_pd(_mm_set1_pd(lo), held));
}
} // namespace taviromnivar
