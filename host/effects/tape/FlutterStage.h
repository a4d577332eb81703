// The wandering flutter of the later tape machines: each channel writes its ring at a
// position that counts down and reads it back delayed by depth × (1 + sin(phase)),
// with linear interpolation. Each time a phase wraps, its rate multiplier is redrawn
// between 0.24 and 0.98 from two values of the channel's seed (one extra seed step),
// keeping the one nearer to the sine of the other channel's multiplier plus phase.
#pragma once

#include "host/EffectConventions.h"

#include <cmath>

namespace taviromnivar::tape
{
inline constexpr int kFlutterRing = 1000;

// The phase's advance and redraw of one channel; returns the delay in samples taken
// from the phase before the advance.
inline double flutterAdvance(double& sweep, double& nextMax, uint32& seed, double otherSweep,
                             double otherNextMax, double depth, double freq)
{
    const double offset = depth + depth * std::sin(sweep);
    sweep += freq * nextMax;
    if (sweep > 6.283185307179586)
    {
        sweep -= 6.283185307179586;
        const double c1 = seedToUnit(seed) * 0.74 + 0.24;
        seed = xorshift32(seed);
        const double c2 = seedToUnit(seed) * 0.74 + 0.24;
        const double t = std::sin(otherNextMax + otherSweep);
        nextMax = std::fabs(c2 - t) > std::fabs(c1 - t) ? c1 : c2;
    }
    return offset;
}

// The ring read offset samples behind position i (which was just written).
inline double flutterRead(const double* buffer, int32 i, double offset)
{
    const double whole = std::floor(offset);
    const double frac = offset - whole;
    int32 j = i + truncateToInt(whole);
    if (j > kFlutterRing - 1) j -= kFlutterRing;
    int32 j2 = j + 1;
    if (j2 > kFlutterRing - 1) j2 -= kFlutterRing;
    return (1.0 - frac) * buffer[j] + frac * buffer[j2];
}
} // namespace taviromnivar::tape
