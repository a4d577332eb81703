// What the noise sources share: their frame, the staircase of unit weights that their
// box filters use, and the interval chain of squares and remainders that re-aims their
// random walks.
#pragma once

#include "DithersCommon.h"
#include "host/LibraryMath.h"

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

// Remainders of wrapping squares, each taking the sign of its dividend.
inline int32 squareMod(int32 h, int32 modulus)
{
    return wrappedSquare(h) % modulus;
}

// The counter of the hold intervals moves on, wrapping at the 32-bit limit.
inline int32 nextInterval(int32& counter)
{
    counter = static_cast<int32>(static_cast<uint32>(counter) + 1u);
    return counter;
}
} // namespace taviromnivar::dithers
