// What the room and hall reverbs add to the cathedral building blocks: a low-pass
// FIR of sinc taps (no window) over a long history written backwards.
#pragma once

#include "host/effects/platereverbs/CathedralChains.h"

namespace taviromnivar::roomreverb
{
inline constexpr int32 kSincHalf = 23;
inline constexpr int32 kSincTaps = (2 * kSincHalf) + 1;
inline constexpr int32 kSincHistory = 32768;

// The 47 taps sin(j w) / (j w) for j from -23 to 23, the centre tap 1.
struct SincTaps
{
    double c[kSincTaps];

    explicit SincTaps(double w)
    {
        for (int32 j = -kSincHalf; j <= kSincHalf; ++j)
        {
            const double x = static_cast<double>(j) * w;
            c[j + kSincHalf] = j == 0 ? 1.0 : std::sin(x) / x;
        }
    }
};

// One history per channel with a shared write position that counts down, so the slot
// t places after the position holds the value written t ticks earlier. The taps read
// the values of 1 to 47 ticks ago, centred on 24, not the one just written.
struct SincHistory
{
    double left[kSincHistory] = {};
    double right[kSincHistory] = {};
    int32 position = 0;

    void filter(const SincTaps& taps, double& valueL, double& valueR)
    {
        if (position < 0 || position > kSincHistory - 1) position = kSincHistory - 1;
        left[position] = valueL;
        right[position] = valueR;
        double yL = 0.0;
        double yR = 0.0;
        for (int32 j = -kSincHalf; j <= kSincHalf; ++j)
        {
            const int32 slot = (position + 24 + j) % kSincHistory;
            const double c = taps.c[j + kSincHalf];
            yL += c * left[slot];
            yR += c * right[slot];
        }
        position = position - 1;
        valueL = yL;
        valueR = yR;
    }
};
} // namespace taviromnivar::roomreverb
