// What the modulated delays share: the alternating pair filter that adds a contribution
// emphasised towards half the sample rate, a single-precision ring written twice so that
// a read of three neighbours never wraps, the three-point read that averages two linear
// interpolations less a small curvature term, the sweep step and the wet mix.
#pragma once

#include "AmbienceFrame.h"
#include "host/effects/shared/AlternatingPairFilter.h"
#include "host/effects/shared/Constants.h"
#include "host/StereoPair.h"

namespace taviromnivar::ambience
{
inline constexpr double kQuarterTurn = 1.5707963267948966;

// One channel of the alternating pair filter.
using PairFilter = AlternatingPairFilter<double>;

// A ring of period P whose every value is stored twice, P apart, so that element w + j
// holds the value written j frames ago for any j below P.
template <int32 Period, int32 Size> struct MirroredRing
{
    static_assert(Size >= 2 * Period + 3);
    float left[Size] = {};
    float right[Size] = {};

    // The write position for this frame (writeIndex is the caller's, lowered once a frame).
    static int32 position(int32& writeIndex)
    {
        if (writeIndex < 1 || writeIndex > Period) writeIndex = Period;
        return writeIndex;
    }

    void write(int32 w, double vL, double vR)
    {
        left[w] = static_cast<float>(vL);
        left[w + Period] = static_cast<float>(vL);
        right[w] = static_cast<float>(vR);
        right[w + Period] = static_cast<float>(vR);
    }

    // About twice the value o frames back from base position b. The offset is held within
    // the ring's reach (a non-number reads at 0), so a control outside its range never
    // reads beyond the storage.
    static double read(const float* ring, int32 b, double o)
    {
        if (!(o > 0.0)) o = 0.0;
        if (o > static_cast<double>(Period - 2)) o = static_cast<double>(Period - 2);
        const int32 n = static_cast<int32>(std::floor(o));
        const double f = o - n;
        const int32 i = b + n;
        const float y0 = ring[i];
        const float y1 = ring[i + 1];
        const float y2 = ring[i + 2];
        const float c = ((y0 - y1) - (y1 - y2)) / 50.0f;
        return y0 * (1.0 - f) + y1 + y2 * f - c;
    }
    double readL(int32 b, double o) const { return read(left, b, o); }
    double readR(int32 b, double o) const { return read(right, b, o); }

    // readL and readR at the same offset, added to sumL and sumR: the offset is placed
    // once and both channels' steps run side by side in vector lanes, each lane with the
    // rounding of its scalar step, so the sums are those of the two reads.
    void addBoth(int32 b, double o, double& sumL, double& sumR) const
    {
        const StereoPair v = readBoth(b, o);
        sumL += v[0];
        sumR += v[1];
    }

    // readL and readR at the same offset as a pair, the left in the low lane: the offset
    // is placed once and both channels' steps run side by side, each lane with the
    // rounding of its scalar step.
    StereoPair readBoth(int32 b, double o) const
    {
        using FloatLanes = float __attribute__((vector_size(16)));
        using DoubleLanes = double __attribute__((vector_size(16)));
        if (!(o > 0.0)) o = 0.0;
        if (o > static_cast<double>(Period - 2)) o = static_cast<double>(Period - 2);
        // o is not below zero, so truncation is its floor.
        const int32 n = static_cast<int32>(o);
        const double f = o - n;
        const int32 i = b + n;
        const FloatLanes y0 = {left[i], right[i], 0.0f, 0.0f};
        const FloatLanes y1 = {left[i + 1], right[i + 1], 0.0f, 0.0f};
        const FloatLanes y2 = {left[i + 2], right[i + 2], 0.0f, 0.0f};
        const FloatLanes c = ((y0 - y1) - (y1 - y2)) / 50.0f;
        const DoubleLanes d0 = {y0[0], y0[1]};
        const DoubleLanes d1 = {y1[0], y1[1]};
        const DoubleLanes d2 = {y2[0], y2[1]};
        const DoubleLanes dc = {c[0], c[1]};
        return d0 * (1.0 - f) + d1 + d2 * f - dc;
    }
};

// A ring like MirroredRing with both channels of a frame side by side, the left first, so
// that the three neighbours a read takes in both channels are six floats in a row: two
// overlapping loads fetch them, and every step runs on both channels at once with the
// rounding of readBoth.
template <int32 Period, int32 Size> struct MirroredPairRing
{
    static_assert(Size >= 2 * Period + 3);
    using FloatLanes = float __attribute__((vector_size(16)));
    // Element 2 p holds the left value at position p, element 2 p + 1 the right one.
    float values[2 * Size] = {};

    static int32 position(int32& writeIndex)
    {
        if (writeIndex < 1 || writeIndex > Period) writeIndex = Period;
        return writeIndex;
    }

    // Both channels' values, the left in the low lane.
    void write(int32 w, StereoPair v)
    {
        // Each lane rounded to float as a cast rounds it.
        const __m128 rounded = _mm_cvtpd_ps(reinterpret_cast<__m128d>(v));
        _mm_storel_pi(reinterpret_cast<__m64*>(values + 2 * w), rounded);
        _mm_storel_pi(reinterpret_cast<__m64*>(values + 2 * (w + Period)), rounded);
    }

    // MirroredRing::readBoth, to the bit: the same offset held in the same range, the same
    // float steps for the curvature term and the same double sum, both channels at once.
    StereoPair readBoth(int32 b, double o) const
    {
        const __m128d held = heldInReach(_mm_set_sd(o));
        // held is not below zero, so truncation is its floor.
        const int32 n = _mm_cvttsd_si32(held);
        return readAt((b + n) * kPlaceBytes, splat<StereoPair>(_mm_cvtsd_f64(held) - n));
    }

    // The bytes one frame takes in the ring: frame i starts i times this from its start.
    static constexpr int32 kPlaceBytes = 2 * sizeof(float);

    // The places of readBoth for two offsets at once, each lane as readBoth finds it: the
    // frame i = b + n, given as the bytes to it, and the fraction f = o - n, given in both
    // lanes of a pair.
    static void placeTwo(int32 b, StereoPair o, int32* bytes, StereoPair* fraction)
    {
        const __m128d held = heldInReach(reinterpret_cast<__m128d>(o));
        const __m128i n = _mm_cvttpd_epi32(held);
        const __m128d f = _mm_sub_pd(held, _mm_cvtepi32_pd(n));
        fraction[0] = reinterpret_cast<StereoPair>(_mm_unpacklo_pd(f, f));
        fraction[1] = reinterpret_cast<StereoPair>(_mm_unpackhi_pd(f, f));
        const __m128i i = _mm_add_epi32(n, _mm_set1_epi32(b));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(bytes), _mm_slli_epi32(i, 3));
    }

    // placeTwo for four offsets at once, in the AVX forms: each lane as readBoth finds it.
    [[gnu::target("avx"), gnu::always_inline]] static void placeFourWide(int32 b, __m256d o, int32* bytes,
                                                                         StereoPair* fraction)
    {
        const __m256d raised = _mm256_max_pd(o, _mm256_setzero_pd());
        const __m256d held = _mm256_min_pd(raised, _mm256_set1_pd(static_cast<double>(Period - 2)));
        const __m128i n = _mm256_cvttpd_epi32(held);
        const __m256d f = _mm256_sub_pd(held, _mm256_cvtepi32_pd(n));
        // {f0, f0, f2, f2} and {f1, f1, f3, f3}, then each tap's pair in tap order.
        const __m256d even = _mm256_unpacklo_pd(f, f);
        const __m256d odd = _mm256_unpackhi_pd(f, f);
        _mm256_storeu_pd(reinterpret_cast<double*>(fraction), _mm256_permute2f128_pd(even, odd, 0x20));
        _mm256_storeu_pd(reinterpret_cast<double*>(fraction + 2), _mm256_permute2f128_pd(even, odd, 0x31));
        const __m128i i = _mm_add_epi32(n, _mm_set1_epi32(b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), _mm_slli_epi32(i, 3));
    }

    // The read of readBoth at the frame bytes on from the start, with fraction f in both
    // lanes.
    StereoPair readAt(int32 bytes, StereoPair f) const
    {
        const float* at = frameAt(bytes);
        // {y0, y1} and {y1, y2} in both channels.
        const FloatLanes near = reinterpret_cast<FloatLanes>(_mm_loadu_ps(at));
        const FloatLanes far = reinterpret_cast<FloatLanes>(_mm_loadu_ps(at + 2));
        const FloatLanes steps = near - far;
        const FloatLanes later = __builtin_shufflevector(steps, steps, 2, 3, 2, 3);
        const FloatLanes c = (steps - later) / 50.0f;
        const StereoPair d0 = __builtin_convertvector(__builtin_shufflevector(near, near, 0, 1), StereoPair);
        const StereoPair d1 = __builtin_convertvector(__builtin_shufflevector(far, far, 0, 1), StereoPair);
        const StereoPair d2 = __builtin_convertvector(__builtin_shufflevector(far, far, 2, 3), StereoPair);
        const StereoPair dc = __builtin_convertvector(__builtin_shufflevector(c, c, 0, 1), StereoPair);
        return d0 * (1.0 - f) + d1 + d2 * f - dc;
    }

    // readAt at two places, the first's pair and then the second's added to sum, in the
    // AVX forms: both taps' steps side by side, four lanes at once, each lane with the
    // rounding of readAt. fractions holds the two taps' fraction pairs.
    [[gnu::target("avx")]] void addTwoWide(int32 firstBytes, int32 secondBytes, const StereoPair* fractions,
                                           StereoPair& sum) const
    {
        const __m128 nearA = _mm_loadu_ps(frameAt(firstBytes));
        const __m128 farA = _mm_loadu_ps(frameAt(firstBytes) + 2);
        const __m128 nearB = _mm_loadu_ps(frameAt(secondBytes));
        const __m128 farB = _mm_loadu_ps(frameAt(secondBytes) + 2);
        // y0, y1 and y2 of both channels of both taps, the first tap's in the low lanes.
        const FloatLanes y0 = reinterpret_cast<FloatLanes>(_mm_movelh_ps(nearA, nearB));
        const FloatLanes y1 = reinterpret_cast<FloatLanes>(_mm_movelh_ps(farA, farB));
        const FloatLanes y2 = reinterpret_cast<FloatLanes>(_mm_shuffle_ps(farA, farB, 0xee));
        const FloatLanes c = ((y0 - y1) - (y1 - y2)) / 50.0f;
        const WidePair f =
            reinterpret_cast<WidePair>(_mm256_loadu_pd(reinterpret_cast<const double*>(fractions)));
        const WidePair v = widened(y0) * (1.0 - f) + widened(y1) + widened(y2) * f - widened(c);
        const __m256d bits = reinterpret_cast<__m256d>(v);
        sum += reinterpret_cast<StereoPair>(_mm256_castpd256_pd128(bits));
        sum += reinterpret_cast<StereoPair>(_mm256_extractf128_pd(bits, 1));
    }

private:
    // Four floats widened to four doubles, in the AVX forms.
    [[gnu::target("avx"), gnu::always_inline]] static WidePair widened(FloatLanes v)
    {
        return reinterpret_cast<WidePair>(_mm256_cvtps_pd(reinterpret_cast<__m128>(v)));
    }

    const float* frameAt(int32 bytes) const
    {
        return reinterpret_cast<const float*>(reinterpret_cast<const char*>(values) +
                                              static_cast<uint32>(bytes));
    }

    // Each lane held as readBoth holds an offset: a non-number or anything not above zero
    // to 0 (the maximum gives its second operand for those), anything above the reach to
    // the reach (the minimum gives the reach where they are equal, the same value).
    static __m128d heldInReach(__m128d o)
    {
        const __m128d raised = _mm_max_pd(o, _mm_setzero_pd());
        return _mm_min_pd(raised, _mm_set1_pd(static_cast<double>(Period - 2)));
    }
};

inline void advanceSweep(double& sweep, double increment)
{
    sweep += increment;
    if (sweep > kTwoPi) sweep -= kTwoPi;
}

inline double wetMix(double in, double wetValue, double dryWet)
{
    return dryWet != 1.0 ? (1.0 - dryWet) * in + dryWet * wetValue : wetValue;
}
} // namespace taviromnivar::ambience
