// The stages the polynomial tape saturators share: the odd eleventh-order curve with the
// limit on its input (where the curve reaches about 1.0775), and the cascades of moving
// averages around it whose span grows with the sample rate, with the slew weight that
// decides how far a sample is taken towards its average.
#pragma once

#include "host/EffectConventions.h"
#include "host/LibraryMath.h"
#include "host/StereoPair.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::tape
{
inline constexpr double kTroxLimit = 2.305929007734908;

// V is a double, or a StereoPair for both channels at once (each lane as the double), or
// a WidePair for two frames in functions compiled for AVX (which is why the value goes by
// reference: a wide value passed by value would need the AVX calling convention).
template <class V> [[gnu::always_inline]] inline void troxCurveInto(const V& x, V& curve)
{
    const V e = x * x;
    const V x3 = e * x;
    const V x5 = x3 * e;
    const V x7 = x5 * e;
    const V x9 = x7 * e;
    const V x11 = e * x9;
    curve = (x9 / 224985.6 + (((x - x3 / 6.0) + x5 / 69.0) - x7 / 2530.08)) - x11 / 9979200.0;
}

template <class V> inline V troxCurve(V x)
{
    V curve;
    troxCurveInto(x, curve);
    return curve;
}

// troxCurve on both channels with its five quotients taken two pairs at a time where
// the frames are compiled for the wide lanes: each quotient is the one troxCurve
// divides out, and the sums take them in its order.
[[gnu::always_inline]] inline StereoPair troxCurveWide(StereoPair x)
{
    const StereoPair e = x * x;
    const StereoPair x3 = e * x;
    const StereoPair x5 = x3 * e;
    const StereoPair x7 = x5 * e;
    const StereoPair x9 = x7 * e;
    const StereoPair x11 = e * x9;
    const WidePair low = WidePair{x3[0], x3[1], x5[0], x5[1]} / WidePair{6.0, 6.0, 69.0, 69.0};
    const WidePair high =
        WidePair{x7[0], x7[1], x9[0], x9[1]} / WidePair{2530.08, 2530.08, 224985.6, 224985.6};
    const StereoPair x3Part = {low[0], low[1]};
    const StereoPair x5Part = {low[2], low[3]};
    const StereoPair x7Part = {high[0], high[1]};
    const StereoPair x9Part = {high[2], high[3]};
    return (x9Part + (((x - x3Part) + x5Part) - x7Part)) - x11 / 9979200.0;
}

inline double troxLimited(double x)
{
    return inlineFmax(inlineFmin(x, kTroxLimit), -kTroxLimit);
}

// The same for both channels in the two lanes of a pair, for values that come out of an
// operation: where such a value is not a number it is a quiet one, for which std::fmin
// gives the limit and std::fmax then keeps it, as the lanes' choices do.
inline StereoPair troxLimited(StereoPair x)
{
    const StereoPair below = x < kTroxLimit ? x : splat<StereoPair>(kTroxLimit);
    return below > -kTroxLimit ? below : splat<StereoPair>(-kTroxLimit);
}

// How many samples the averages span: twice the rate over 44.1 kHz, 2 to 32.
inline int32 averageSpan(double scale)
{
    return std::clamp(floorToInt(scale + scale), 2, 32);
}

// Five moving averages in series (32, 16, 8, 4 and 2 entries) per channel, sharing one
// write position; only those no longer than the span run, the others keep their entries.
struct AverageCascade
{
    double avg32L[32] = {}, avg32R[32] = {};
    double avg16L[16] = {}, avg16R[16] = {};
    double avg8L[8] = {}, avg8R[8] = {};
    double avg4L[4] = {}, avg4R[4] = {};
    double avg2L[2] = {}, avg2R[2] = {};

    template <int N> static double stage(double (&ring)[N], int32 position, double value)
    {
        ring[position % N] = value;
        double sum = 0.0;
        for (int i = 0; i < N; ++i) sum += ring[i];
        return sum * (1.0 / N);
    }

    // Replaces each value by the mean the stages that run leave.
    void pass(int32 span, int32 position, double& left, double& right)
    {
        if (span >= 32)
        {
            left = stage(avg32L, position, left);
            right = stage(avg32R, position, right);
        }
        if (span >= 16)
        {
            left = stage(avg16L, position, left);
            right = stage(avg16R, position, right);
        }
        if (span >= 8)
        {
            left = stage(avg8L, position, left);
            right = stage(avg8R, position, right);
        }
        if (span >= 4)
        {
            left = stage(avg4L, position, left);
            right = stage(avg4R, position, right);
        }
        left = stage(avg2L, position, left);
        right = stage(avg2R, position, right);
    }
};

// The cascade for both channels in the two lanes of a pair, each entry holding the left
// channel's value and the right one's: each lane as AverageCascade runs its channel.
struct PairedAverageCascade
{
    StereoPair avg32[32] = {};
    StereoPair avg16[16] = {};
    StereoPair avg8[8] = {};
    StereoPair avg4[4] = {};
    StereoPair avg2[2] = {};

    // The write position counts from 0 up: its remainder is its lowest bits.
    template <int N> static StereoPair stage(StereoPair (&ring)[N], int32 position, StereoPair value)
    {
        static_assert((N & (N - 1)) == 0);
        ring[position & (N - 1)] = value;
        StereoPair sum = splat<StereoPair>(0.0);
        for (int i = 0; i < N; ++i) sum += ring[i];
        return sum * (1.0 / N);
    }

    StereoPair pass(int32 span, int32 position, StereoPair value)
    {
        if (span >= 32) value = stage(avg32, position, value);
        if (span >= 16) value = stage(avg16, position, value);
        if (span >= 8) value = stage(avg8, position, value);
        if (span >= 4) value = stage(avg4, position, value);
        return stage(avg2, position, value);
    }
};

// The weight (0 to 2) towards the average, from how far the sample moved from the last
// average; the last average then takes the new one.
inline double slewWeight(double& lastAvg, double sample, double avg, double scale)
{
    const double s = inlineFmin(std::fabs(lastAvg - sample) * 0.12 * scale, 1.0);
    lastAvg = avg;
    return 1.0 - (1.0 - s - s);
}

// The same for both channels in the two lanes of a pair. The distance moved is a product,
// so where it is not a number it is a quiet one, for which std::fmin gives the 1 that the
// lane's choice gives too.
inline StereoPair slewWeight(StereoPair& lastAvg, StereoPair sample, StereoPair avg, double scale)
{
    const StereoPair moved = pairMagnitude(lastAvg - sample) * 0.12 * scale;
    lastAvg = avg;
    const StereoPair s = moved < 1.0 ? moved : splat<StereoPair>(1.0);
    return 1.0 - (1.0 - s - s);
}
} // namespace taviromnivar::tape
