// What the modulated delays share: the alternating pair filter that adds a contribution
// emphasised towards half the sample rate, a single-precision ring written twice so that
// a read of three neighbours never wraps, the three-point read that averages two linear
// interpolations less a small curvature term, the sweep step and the wet mix.
#pragma once

#include "AmbienceFrame.h"
#include "host/effects/shared/Constants.h"

namespace taviromnivar::ambience
{
inline constexpr double kQuarterTurn = 1.5707963267948966;

// One channel of the alternating pair filter; flip is shared by both channels.
struct PairFilter
{
    double lastIn = 0.0;
    double pairA = 0.0;
    double pairB = 0.0;

    double step(double in, bool flip)
    {
        const double diff = lastIn - in;
        double g = 0.0;
        if (flip)
        {
            pairA += diff;
            pairB -= diff;
            g = pairA;
        }
        else
        {
            pairB += diff;
            pairA -= diff;
            g = pairB;
        }
        lastIn = in;
        pairB = (pairB - (pairB - pairA) * 0.00390625) / 1.0001;
        pairA = (pairA - (pairA - pairB) * 0.00390625) / 1.0001;
        return g;
    }
};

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
