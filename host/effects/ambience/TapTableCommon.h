// What the tap-table ambiences share: the two tables of tap distances, whose entries
// pair neighbouring primes so that every left tap sits close to a right tap, and the
// choice and sum of a run of consecutive entries over a ring of 32768 positions.
#pragma once

#include "AmbienceFrame.h"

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
};
} // namespace taviromnivar::ambience
