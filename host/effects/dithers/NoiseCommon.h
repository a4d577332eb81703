// What the noise sources share: their frame, the staircase of unit weights that their
// box filters use, the interval chain of squares and remainders that re-aims their
// random walks, and remainders by a fixed modulus without the divider.
#pragma once

#include "DithersCommon.h"
#include "host/LibraryMath.h"

#include <cstdint>

namespace taviromnivar::dithers
{

// Spreads the width w over `entries` weights as a staircase of whole units and the
// rest: min(w, 1), then min(remainder, 1) while the remainder lasts. Returns how many
// weights received a share.
inline int staircase(double w, double* weights, int entries)
{
    int filled = 0;
    double remainder = 0.0;
    for (int i = 0; i < entries; ++i)
    {
        if (i == 0)
        {
            weights[0] = inlineFmin(w, 1.0);
            remainder = w > 1.0 ? w - 1.0 : 0.0;
        }
        else
        {
            weights[i] = inlineFmin(remainder, 1.0);
            remainder = remainder > 1.0 ? remainder - 1.0 : 0.0;
        }
        if (weights[i] > 0.0) ++filled;
    }
    return filled;
}

// A box filter over the newest values: the history moves one place older, takes x in
// front, and the weighted sum of the first `taps` entries comes out.
inline double boxFilter(double x, double* history, const double* weights, int taps)
{
    for (int t = taps - 1; t >= 1; --t) history[t] = history[t - 1];
    history[0] = x;
    double sum = 0.0;
    for (int t = 0; t < taps; ++t) sum += weights[t] * history[t];
    return sum;
}

// x % d for one positive d and every int32 x, as the language gives it (the sign of x),
// without the slow integer divider, for chains that take remainders by the same moduli
// sample after sample: M·x (mod 2^64) is x / d as a fraction of a turn, and the top word
// of that fraction times d is the remainder's size (Lemire, Kaser and Kurz, "Faster
// remainder by direct computation"). The unit tests walk every x for divisors across
// the range.
struct RemainderBy
{
    std::uint64_t m = 1; // a divisor of 1 by default
    int32 d = 1;

    RemainderBy() = default;
    explicit RemainderBy(int32 divisor)
        : m(~std::uint64_t{0} / static_cast<std::uint64_t>(divisor) + 1 +
            ((divisor & (divisor - 1)) == 0 ? 1 : 0)),
          d(divisor)
    {
    }
    int32 of(int32 x) const
    {
        const std::uint64_t low = m * static_cast<std::uint64_t>(static_cast<std::int64_t>(x));
        const auto high =
            static_cast<int32>((static_cast<unsigned __int128>(low) * static_cast<std::uint32_t>(d)) >> 64);
        return high - ((d - 1) & (x >> 31));
    }
    // of(x) for an x that is not negative: its sign's correction is 0 and it widens as
    // it is.
    int32 ofNonNegative(int32 x) const
    {
        const std::uint64_t low = m * static_cast<std::uint64_t>(static_cast<std::uint32_t>(x));
        return static_cast<int32>((static_cast<unsigned __int128>(low) * static_cast<std::uint32_t>(d)) >>
                                  64);
    }
};

// Remainders of wrapping squares, each taking the sign of its dividend.
inline int32 squareMod(int32 h, int32 modulus)
{
    return wrappedSquare(h) % modulus;
}
inline int32 squareMod(int32 h, const RemainderBy& modulus)
{
    return modulus.of(wrappedSquare(h));
}

// The counter of the hold intervals moves on, wrapping at the 32-bit limit.
inline int32 nextInterval(int32& counter)
{
    counter = static_cast<int32>(static_cast<uint32>(counter) + 1u);
    return counter;
}
} // namespace taviromnivar::dithers
