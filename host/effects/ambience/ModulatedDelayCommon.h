// What the modulated delays share: the alternating pair filter that adds a contribution
// emphasised towards half the sample rate, a single-precision ring written twice so that
// a read of three neighbours never wraps, the three-point read that averages two linear
// interpolations less a small curvature term, the sweep step and the wet mix.
#pragma once

#include "AmbienceFrame.h"
#include "host/effects/shared/AlternatingPairFilter.h"
#include "host/effects/shared/Constants.h"
#include "host/StereoPair.h"

namespace taviromnivar::ambience
{
inline constexpr double kQuarterTurn = 1.5707963267948966;

// One channel of the alternating pair filter.
using PairFilter = AlternatingPairFilter<double>;

// A ring of period P whose every value is stored twice, P apart, so that element w + j
// holds the value written j frames ago for any j below P.
template <int32 Period, int32 Size> struct MirroredRing
{
    static_assert(Size >= 2 * Period + 3);
    float left[Size] = {};
    float right[Size] = {};

    // The write position for this frame (writeIndex is the caller's, lowered once a frame).
    static int32 position(int32& writeIndex)
    {
        if (writeIndex < 1 || writeIndex > Period) writeIndex = Period;
        return writeIndex;
    }

    void write(int32 w, double vL, double vR)
    {
        left[w] = static_cast<float>(vL);
        left[w + Period] = static_cast<float>(vL);
        right[w] = static_cast<float>(vR);
        right[w + Period] = static_cast<float>(vR);
    }

    // About twice the value o frames back from base position b. The offset is held within
    // the ring's reach (a non-number reads at 0), so a control outside its range never
    // reads beyond the storage.
    static double read(const float* ring, int32 b, double o)
    {
        if (!(o > 0.0)) o = 0.0;
        if (o > static_cast<double>(Period - 2)) o = static_cast<double>(Period - 2);
        const int32 n = static_cast<int32>(std::floor(o));
        const double f = o - n;
        const int32 i = b + n;
        const float y0 = ring[i];
        const float y1 = ring[i + 1];
        const float y2 = ring[i + 2];
        const float c = ((y0 - y1) - (y1 - y2)) / 50.0f;
        return y0 * (1.0 - f) + y1 + y2 * f - c;
    }
    double readL(int32 b, double o) const { return read(left, b, o); }
    double readR(int32 b, double o) const { return read(right, b, o); }

    // readL and readR at the same offset, added to sumL and sumR: the offset is placed
    // once and both channels' steps run side by side in vector lanes, each lane with the
    // rounding of its scalar step, so the sums are those of the two reads.
    void addBoth(int32 b, double o, double& sumL, double& sumR) const
    {
        const StereoPair v = readBoth(b, o);
        sumL += v[0];
        sumR += v[1];
    }

    // readL and readR at the same offset as a pair, the left in the low lane: the offset
    // is placed once and both channels' steps run side by side, each lane with the
    // rounding of its scalar step.
    StereoPair readBoth(int32 b, double o) const
    {
        using FloatLanes = float __attribute__((vector_size(16)));
        using DoubleLanes = double __attribute__((vector_size(16)));
        if (!(o > 0.0)) o = 0.0;
        if (o > static_cast<double>(Period - 2)) o = static_cast<double>(Period - 2);
        // o is not below zero, so truncation is its floor.
        const int32 n = static_cast<int32>(o);
        const double f = o - n;
        const int32 i = b + n;
        const FloatLanes y0 = {left[i], right[i], 0.0f, 0.0f};
        const FloatLanes y1 = {left[i + 1], right[i + 1], 0.0f, 0.0f};
        const FloatLanes y2 = {left[i + 2], right[i + 2], 0.0f, 0.0f};
        const FloatLanes c = ((y0 - y1) - (y1 - y2)) / 50.0f;
        const DoubleLanes d0 = {y0[0], y0[1]};
        const DoubleLanes d1 = {y1[0], y1[1]};
        const DoubleLanes d2 = {y2[0], y2[1]};
        const DoubleLanes dc = {c[0], c[1]};
        return d0 * (1.0 - f) + d1 + d2 * f - dc;
    }
};

inline void advanceSweep(double& sweep, double increment)
{
    sweep += increment;
    if (sweep > kTwoPi) sweep -= kTwoPi;
}

inline double wetMix(double in, double wetValue, double dryWet)
{
    return dryWet != 1.0 ? (1.0 - dryWet) * in + dryWet * wetValue : wetValue;
}
} // namespace taviromnivar::ambience
