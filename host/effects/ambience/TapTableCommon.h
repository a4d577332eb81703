// What the tap-table ambiences share: the two tables of tap distances, whose entries
// pair neighbouring primes so that every left tap sits close to a right tap, and the
// choice and sum of a run of consecutive entries over a ring of 32768 positions.
#pragma once

#include "AmbienceFrame.h"

#include "host/StereoPair.h"

#include <array>

namespace taviromnivar::ambience
{
inline constexpr int32 kTapTableSize = 490;
inline constexpr int32 kSelectableEntries = 488;
inline constexpr int32 kTapRing = 32768;

struct TapTables
{
    std::array<int32, kTapTableSize> left{};
    std::array<int32, kTapTableSize> right{};
};

// Entry k takes S = the prime whose index among the primes is the (k + 1)-th prime, and
// N = the next prime after it; the sides alternate with k and swap from entry 389 on.
constexpr TapTables makeTapTables()
{
    constexpr int32 kLimit = 33000;
    std::array<bool, kLimit> composite{};
    std::array<int32, 3600> primes{}; // primes[n - 1] is the n-th prime
    int32 count = 0;
    for (int32 n = 2; n < kLimit; ++n)
    {
        if (composite[static_cast<std::size_t>(n)]) continue;
        if (count < 3600) primes[static_cast<std::size_t>(count++)] = n;
        for (int32 m = n * 2; m < kLimit; m += n) composite[static_cast<std::size_t>(m)] = true;
    }
    const auto prime = [&](int32 n) { return primes[static_cast<std::size_t>(n - 1)]; };
    const auto nextPrime = [&](int32 p)
    {
        int32 q = p + 1;
        while (composite[static_cast<std::size_t>(q)]) ++q;
        return q;
    };
    TapTables t;
    for (int32 k = 0; k < kTapTableSize; ++k)
    {
        const int32 s = prime(prime(k + 1));
        const int32 n = nextPrime(s);
        const bool sOnRight = (k <= 388) == (k % 2 == 0);
        t.left[static_cast<std::size_t>(k)] = sOnRight ? n : s;
        t.right[static_cast<std::size_t>(k)] = sOnRight ? s : n;
    }
    t.left[248] = 13307;
    return t;
}

inline constexpr TapTables kTapTables = makeTapTables();

// Two neighbouring values of a ring as a pair, the first in the left lane, each widened
// as a cast to double widens it.
inline StereoPair loadPair(const double* values)
{
    StereoPair pair;
    __builtin_memcpy(&pair, values, sizeof pair);
    return pair;
}
inline StereoPair loadPair(const float* values)
{
    const __m128i bits = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(values));
    return reinterpret_cast<StereoPair>(_mm_cvtps_pd(_mm_castsi128_ps(bits)));
}

// Four neighbouring values of a ring in one wide register, widened in the same way.
[[gnu::target("avx"), gnu::always_inline]] inline WidePair loadFour(const double* values)
{
    return reinterpret_cast<WidePair>(_mm256_loadu_pd(values));
}
[[gnu::target("avx"), gnu::always_inline]] inline WidePair loadFour(const float* values)
{
    return reinterpret_cast<WidePair>(_mm256_cvtps_pd(_mm_loadu_ps(values)));
}

// A ring of kTapRing positions with every value stored twice, back to front: position p
// at 2 kTapRing - 1 - p and again at kTapRing - 1 - p, where p + kTapRing would lie. A
// tap at any distance from 1 to kTapRing is read without a wrap, and the places one tap
// reads for write positions running down one by one follow each other upwards.
template <typename Sample> struct MirroredTapRing
{
    Sample slots[2 * kTapRing] = {};

    void write(int32 position, Sample value)
    {
        slots[2 * kTapRing - 1 - position] = value;
        slots[kTapRing - 1 - position] = value;
    }

    // The value distance positions after the write position; the frames after it, whose
    // write positions are one lower each, find theirs at the following places.
    const Sample* tap(int32 position, int32 distance) const
    {
        return slots + (2 * kTapRing - 1 - position - distance);
    }
};

// The run of taps: from startEntry, or ending at the last selectable entry when it would
// run past it. Counts and starts outside the table are held inside it.
struct TapRun
{
    int32 first = 0;
    int32 count = 1;

    void select(int32 startEntry, int32 tapCount)
    {
        count = tapCount < 1 ? 1 : (tapCount > kSelectableEntries ? kSelectableEntries : tapCount);
        if (startEntry < 0) startEntry = 0;
        first = startEntry + count <= kSelectableEntries ? startEntry : kSelectableEntries - count;
    }

    template <typename Sample>
    double sum(const Sample* ring, const std::array<int32, kTapTableSize>& table, int32 writeIndex) const
    {
        double s = 0.0;
        for (int32 i = first; i < first + count; ++i)
        {
            int32 p = writeIndex + table[static_cast<std::size_t>(i)];
            if (p > kTapRing - 1) p -= kTapRing;
            s += ring[p];
        }
        return s;
    }

    // sum over the left ring with the left table and over the right ring with the right
    // table, side by side in one pass: each lane adds its taps in the order sum adds them.
    StereoPair pairSum(const double* ringL, const double* ringR, int32 writeIndex) const
    {
        StereoPair s = splat<StereoPair>(0.0);
        for (int32 i = first; i < first + count; ++i)
        {
            int32 pL = writeIndex + kTapTables.left[static_cast<std::size_t>(i)];
            if (pL > kTapRing - 1) pL -= kTapRing;
            int32 pR = writeIndex + kTapTables.right[static_cast<std::size_t>(i)];
            if (pR > kTapRing - 1) pR -= kTapRing;
            s += pairOf(ringL[pL], ringR[pR]);
        }
        return s;
    }

    // The same sum over a mirrored ring.
    template <typename Sample>
    double sum(const MirroredTapRing<Sample>& ring, const std::array<int32, kTapTableSize>& table,
               int32 writeIndex) const
    {
        double s = 0.0;
        for (int32 i = first; i < first + count; ++i)
            s += *ring.tap(writeIndex, table[static_cast<std::size_t>(i)]);
        return s;
    }

    // The sums of frames frames whose write positions run down one by one from writeIndex
    // (frame f at writeIndex - f), into sums: each frame's taps are added in the order sum
    // adds them. No frame's sum waits for another's, so neighbouring frames' sums run side
    // by side in pairs (fours in the wide lanes where the processor has them), sixteen
    // frames at once.
    template <typename Sample>
    void sums(const MirroredTapRing<Sample>& ring, const std::array<int32, kTapTableSize>& table,
              int32 writeIndex, int32 frames, double* sums) const
    {
        int32 f = wideLanes() ? wideSums(ring, table, writeIndex, frames, sums) : 0;
        for (; f + 16 <= frames; f += 16) pairedSums<8>(ring, table, writeIndex - f, sums + f);
        for (; f + 2 <= frames; f += 2) pairedSums<1>(ring, table, writeIndex - f, sums + f);
        if (f < frames) sums[f] = sum(ring, table, writeIndex - f);
    }

private:
    // The sums of the whole groups of sixteen frames, four frames to a wide register;
    // returns how many frames it took.
    template <typename Sample>
    [[gnu::target("avx")]] int32 wideSums(const MirroredTapRing<Sample>& ring,
                                          const std::array<int32, kTapTableSize>& table, int32 writeIndex,
                                          int32 frames, double* sums) const
    {
        constexpr int32 kWide = 4;
        int32 f = 0;
        for (; f + 4 * kWide <= frames; f += 4 * kWide)
        {
            WidePair s[kWide];
            for (int32 k = 0; k < kWide; ++k) s[k] = WidePair{0.0, 0.0, 0.0, 0.0};
            for (int32 i = first; i < first + count; ++i)
            {
                const Sample* at = ring.tap(writeIndex - f, table[static_cast<std::size_t>(i)]);
                for (int32 k = 0; k < kWide; ++k) s[k] += loadFour(at + 4 * k);
            }
            __builtin_memcpy(sums + f, s, sizeof s);
        }
        return f;
    }

    template <int32 Pairs, typename Sample>
    void pairedSums(const MirroredTapRing<Sample>& ring, const std::array<int32, kTapTableSize>& table,
                    int32 writeIndex, double* sums) const
    {
        StereoPair s[Pairs];
        for (int32 k = 0; k < Pairs; ++k) s[k] = splat<StereoPair>(0.0);
        for (int32 i = first; i < first + count; ++i)
        {
            const Sample* at = ring.tap(writeIndex, table[static_cast<std::size_t>(i)]);
            for (int32 k = 0; k < Pairs; ++k) s[k] += loadPair(at + 2 * k);
        }
        __builtin_memcpy(sums, s, sizeof s);
    }
};
} // namespace taviromnivar::ambience
