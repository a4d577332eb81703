// What the room and hall reverbs add to the cathedral building blocks: a low-pass
// FIR of sinc taps (no window) over a long history written backwards.
#pragma once

#include "host/effects/shared/CathedralChains.h"

namespace taviromnivar::roomreverb
{
inline constexpr int32 kSincHistory = 32768;

// The 2 Half + 1 taps sin(j w) / (j w) for j from -Half to Half, the centre tap 1.
template <int32 Half> struct SincTaps
{
    static constexpr int32 half = Half;
    double c[(2 * Half) + 1];

    explicit SincTaps(double w)
    {
        for (int32 j = -Half; j <= Half; ++j)
        {
            const double x = static_cast<double>(j) * w;
            c[j + Half] = j == 0 ? 1.0 : std::sin(x) / x;
        }
    }
};

// One history per channel with a shared write position that counts down, so the slot
// t places after the position holds the value written t ticks earlier. The taps read
// the values of 1 to 2 Half + 1 ticks ago, centred on Half + 1, not the one just written.
struct SincHistory
{
    double left[kSincHistory] = {};
    double right[kSincHistory] = {};
    int32 position = 0;

    template <int32 Half> void filter(const SincTaps<Half>& taps, double& valueL, double& valueR)
    {
        if (position < 0 || position > kSincHistory - 1) position = kSincHistory - 1;
        left[position] = valueL;
        right[position] = valueR;
        double yL = 0.0;
        double yR = 0.0;
        for (int32 j = -Half; j <= Half; ++j)
        {
            const int32 slot = (position + Half + 1 + j) % kSincHistory;
            const double c = taps.c[j + Half];
            yL += c * left[slot];
            yR += c * right[slot];
        }
        position = position - 1;
        valueL = yL;
        valueR = yR;
    }
};
} // namespace taviromnivar::roomreverb
