// The loudness-dependent delay both air models run: each stage keeps its last N inputs
// and reads them back with a fractional delay that follows a leaky average of a
// quadratic function of the signal itself, so loud peaks arrive later than quiet ones.
#pragma once

#include "SubtletyFrame.h"
#include "host/LibraryMath.h"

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
} // namespace taviromnivar::subtlety
