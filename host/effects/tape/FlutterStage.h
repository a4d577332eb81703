// The wandering flutter of the later tape machines: each channel writes its ring at a
// position that counts down and reads it back delayed by depth × (1 + sin(phase)),
// with linear interpolation. Each time a phase wraps, its rate multiplier is redrawn
// between 0.24 and 0.98 from two values of the channel's seed (one extra seed step),
// keeping the one nearer to the sine of the other channel's multiplier plus phase.
#pragma once

#include "host/EffectConventions.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace taviromnivar::tape
{
inline constexpr int kFlutterRing = 1000;

// The half-sine flutter of the simpler machines, shared by both channels: the delay
// dips from depth towards depth × (1 - nextMax²) and back, the phase running from π to
// 2π and jumping back by π, where a new target for the smoothed multiplier is drawn
// from r (the left seed as a unit value).
struct HalfSineFlutter
{
    double nextMax = 0.5;
    double sweep = 3.141592653589793;
    double nextMaxTarget = 0.5;

    // At a depth of +0 the offset is +0 whenever the square and the sine are finite:
    // their product with +0 is a zero of either sign, and either plus +0 is +0. The
    // library calls are left out then (nextMax well below 1e150 keeps the square finite).
    double offset(double depth) const
    {
        if (std::bit_cast<std::uint64_t>(depth) == 0 && std::fabs(nextMax) < 1e150 && std::isfinite(sweep))
            return 0.0;
        return std::pow(nextMax, 2.0) * depth * std::sin(sweep) + depth;
    }

    void advance(double freq, double r)
    {
        nextMax = (1.0 - freq) * nextMax + freq * nextMaxTarget;
        sweep = nextMax * freq + sweep;
        if (sweep >= 6.283185307179586)
        {
            sweep -= 3.141592653589793;
            nextMaxTarget = r * 0.74 + 0.24;
        }
    }
};

// Reads a ring of Size entries offset samples behind position i (which was just written),
// each tap wrapped once.
template <int Size> inline double ringRead(const double* buffer, int32 i, double offset)
{
    const double whole = std::floor(offset);
    const double frac = offset - whole;
    int32 i0 = i + truncateToInt(whole);
    int32 i1 = i0 + 1;
    if (i0 > Size - 1) i0 -= Size;
    if (i1 > Size - 1) i1 -= Size;
    return (1.0 - frac) * buffer[i0] + frac * buffer[i1];
}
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
    return ringRead<kFlutterRing>(buffer, i, offset);
}

// The wandering flutter of both channels: a ring each with one shared position that
// counts down (pulled back into the ring when it leaves it), and each channel's phase
// and rate multiplier, the left one advanced first.
struct WanderingFlutter
{
    double bufL[kFlutterRing + 2] = {};
    double bufR[kFlutterRing + 2] = {};
    double sweepL = 3.141592653589793;
    double sweepR = 3.141592653589793;
    double nextMaxL = 0.5;
    double nextMaxR = 0.5;
    int32 index = 0;

    void run(double& xL, double& xR, uint32& seedL, uint32& seedR, double depth, double freq)
    {
        int32 i = index;
        if (i < 0 || i > kFlutterRing - 1) i = kFlutterRing - 1;
        bufL[i] = xL;
        const double offsetL = flutterAdvance(sweepL, nextMaxL, seedL, sweepR, nextMaxR, depth, freq);
        xL = flutterRead(bufL, i, offsetL);
        bufR[i] = xR;
        const double offsetR = flutterAdvance(sweepR, nextMaxR, seedR, sweepL, nextMaxL, depth, freq);
        xR = flutterRead(bufR, i, offsetR);
        index = i - 1;
    }
};

} // namespace taviromnivar::tape
