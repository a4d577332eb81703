// The loudness-dependent delay both air models run: each stage keeps its last N inputs
// and reads them back with a fractional delay that follows a leaky average of a
// quadratic function of the signal itself, so loud peaks arrive later than quiet ones.
#pragma once

#include "SubtletyFrame.h"
#include "host/LibraryMath.h"
#include "host/StereoPair.h"

#include <cmath>

namespace taviromnivar::subtlety
{
template <int N> struct airDelayStage
{
    static_assert(N > 1);

    double ring[N] = {};   // the last N stage inputs
    double pressure = 0.0; // the leaky average that sets the delay
    int32 position = 1;    // where the next input is written

    // One step on input v. With capped set the pressure is held at most 1 (a delay of
    // up to N positions, the write position itself read back).
    double step(double v, bool capped)
    {
        ring[position] = v;
        pressure = std::fabs((v * 0.25 - 0.5) * v * 0.5) + pressure * 0.5;
        if (capped) pressure = inlineFmin(pressure, 1.0); // a NaN pressure becomes 1
        // A non-finite pressure would stay so for good and give no delay to read at;
        // it starts again from no delay.
        restartIfNotFinite(pressure);
        const double d = pressure * static_cast<double>(N);
        const int32 i = floorToInt(d);
        const double f = d - static_cast<double>(i);
        const int32 a = wrap(position - i);
        // One position further back, wrapped: the same as wrap(position - i - 1) without
        // a second remainder.
        const int32 b = a == 0 ? N - 1 : a - 1;
        const double w = ring[a] * (1.0 - f) + ring[b] * f;
        position += 1;
        if (position >= N || position < 0) position = 0;
        return w;
    }

private:
    // Into 0 .. N-1, for any distance back.
    static int32 wrap(int32 k)
    {
        k %= N;
        return k < 0 ? k + N : k;
    }
};

// Two capped stages, a left and a right one, side by side: each lane of the ring, the
// pressure and the read holds its channel's value and takes its stage's operations, and
// both write at one position, which they step alike from the same start.
template <int N> struct airDelayStagePair
{
    static_assert(N > 1 && (N & (N - 1)) == 0, "the wrap below masks to a power of two");

    StereoPair ring[N] = {};
    StereoPair pressure = {};
    int32 position = 1;

    // One step on v, with the pressure and the position held by the caller (in locals
    // for a block, so that the ring's stores leave them in registers).
    StereoPair step(StereoPair v, StereoPair& p, int32& at)
    {
        ring[at] = v;
        p = pairMagnitude((v * 0.25 - 0.5) * v * 0.5) + p * 0.5;
        p = inlineFmin(p, splat<StereoPair>(1.0));
        // The pressure starts at 0 and the sum is a magnitude plus half of it, never
        // negative (or a non-number, which the cap makes 1): so it stays within 0..1, the
        // restart never finds a non-finite value, and the floor of the delay is its
        // truncation.
        const StereoPair d = p * static_cast<double>(N);
        const __m128i whole = _mm_cvttpd_epi32(reinterpret_cast<__m128d>(d));
        const StereoPair f = d - reinterpret_cast<StereoPair>(_mm_cvtepi32_pd(whole));
        // The distance back is at most N, so the wrap of the single stage is the
        // remainder modulo N, here a mask.
        const int32 aL = (at - _mm_cvtsi128_si32(whole)) & (N - 1);
        const int32 aR = (at - _mm_cvtsi128_si32(_mm_shuffle_epi32(whole, 1))) & (N - 1);
        const int32 bL = (aL - 1) & (N - 1);
        const int32 bR = (aR - 1) & (N - 1);
        const StereoPair w =
            pairOf(ring[aL][0], ring[aR][1]) * (1.0 - f) + pairOf(ring[bL][0], ring[bR][1]) * f;
        at += 1;
        if (at >= N || at < 0) at = 0;
        return w;
    }
};
} // namespace taviromnivar::subtlety
