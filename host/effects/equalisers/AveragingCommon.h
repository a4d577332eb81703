// The fractional moving average the averaging filters share: one weight per whole
// sample of the length and the leftover fraction for the next.
#pragma once

#include "EqualiserFrame.h"

namespace taviromnivar::equalisers
{
inline double tapsShown(double v)
{
    return v * 9.0 + 1.0;
}
inline double tapsTyped(double x)
{
    return (x - 1.0) / 9.0;
}

// Fills count weights for a length of taps samples (not yet divided by it); returns how
// many of them are not zero.
inline int32 averagingWeights(double taps, double* weights, int32 count)
{
    double remaining = taps;
    int32 used = 0;
    for (int32 k = 0; k < count; ++k)
    {
        if (remaining > 1.0)
        {
            weights[k] = 1.0;
            remaining -= 1.0;
        }
        else
        {
            weights[k] = remaining;
            remaining = 0.0;
        }
        if (weights[k] != 0.0) ++used;
    }
    return used;
}
} // namespace taviromnivar::equalisers
