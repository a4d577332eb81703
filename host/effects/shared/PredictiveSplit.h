// The predicting band split of the two-band compressor, which the predicting filters
// use as their estimator: a running estimate of the scaled input, corrected toward it by
// a gain that grows with the prediction error under a cap.
#pragma once

#include "host/StereoPair.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace taviromnivar
{
// The band-split filter of one channel.
using SplitState = std::array<double, 11>;

inline double splitMagnitude(double v)
{
    return std::fabs(v);
}
inline StereoPair splitMagnitude(StereoPair v)
{
    return pairMagnitude(v);
}

// The gain's cap and the estimate's limit to -1..1: on one channel the comparisons std::min
// and std::clamp make; on a pair the processor's smaller and larger of two, which give
// the first operand only where that comparison holds and the second otherwise (a
// non-number or an equal value included), so each lane gets the same bits, in fewer
// steps of the estimate's chain than a comparison and a select.
inline double splitSmaller(double cap, double gain)
{
    return cap < gain ? cap : gain;
}
inline StereoPair splitSmaller(StereoPair cap, StereoPair gain)
{
    return reinterpret_cast<StereoPair>(
        _mm_min_pd(reinterpret_cast<__m128d>(cap), reinterpret_cast<__m128d>(gain)));
}
inline double splitLimit(double v)
{
    return v < -1.0 ? -1.0 : (1.0 < v ? 1.0 : v);
}
inline StereoPair splitLimit(StereoPair v)
{
    const __m128d lo = _mm_set1_pd(-1.0);
    const __m128d hi = _mm_set1_pd(1.0);
    // lo > v ? lo : v, then hi < that ? hi : that.
    return reinterpret_cast<StereoPair>(_mm_min_pd(hi, _mm_max_pd(lo, reinterpret_cast<__m128d>(v))));
}

// splitLimit on a pair, where it seldom acts (an estimate is nearly always within -1..1):
// the comparisons decide a branch, so that the estimate passes on without waiting for
// them. The same bits as splitLimit, which changes a lane only where a comparison holds.
inline StereoPair splitLimitOnBranch(StereoPair v)
{
    if (anyLane((v < splat<StereoPair>(-1.0)) | (splat<StereoPair>(1.0) < v))) [[unlikely]]
        return splitLimit(v);
    return v;
}

// One sample through the split with the two older estimates handed in: k3 and k6 stand
// for k[3] and k[6] (the estimates one and two samples before the last one, k[0]), which
// the step neither reads nor moves on. Returns the low band (the high band is x minus it).
// With OnBranches (on a pair) the estimate's limit is taken on a branch, for loops that
// wait on the estimate from one sample to the next.
template <class V, bool OnBranches = false>
V splitLowStepWithHistory(std::array<V, 11>& k, V k3, V k6, V x, double r, double bq)
{
    const V u = (1.0 - r) * x * 0.777;
    k[7] = (k6 - k3 + k[7]) * 0.5;
    k[4] = (k3 - k[0] + k[4]) * 0.5;
    k[1] = (k[0] - u * (1.0 - r) + k[1]) * 0.5;
    k[5] = (k[7] - k[4] + k[5]) * 0.5;
    k[2] = (k[4] - k[1] + k[2]) * 0.5;
    k[8] = (k[5] - k[2] + k[8]) * 0.5;
    const V prediction = (k[0] + k[4] + k[8] + k[10]) * 0.5;
    const V gain = (splitMagnitude(u - prediction) * r * 8.0 + k[9]) * 0.5;
    k[9] = splitSmaller(splat<V>(r * 0.5), gain);
    k[10] = bq * u + prediction;
    const V v = (1.0 - k[9]) * u + k[9] * k[10];
    if constexpr (OnBranches)
        k[0] = splitLimitOnBranch(v);
    else
        k[0] = splitLimit(v);
    return k[10] * 0.777;
}

// One sample through the split, on one channel (V a double) or on both channels' lanes
// (V a pair), the older estimates moving on in the state: returns the low band.
template <class V> V splitLowStep(std::array<V, 11>& k, V x, double r, double bq)
{
    const V k3 = k[3];
    const V k6 = k[6];
    k[6] = k3;
    k[3] = k[0];
    return splitLowStepWithHistory(k, k3, k6, x, r, bq);
}

// One channel's sample through the split.
double splitLow(SplitState& k, double x, double r, double bq);

// Two splits side by side, one lane each (both channels of a block's run): step does
// on each lane what splitLow does on one state.
struct SplitPair
{
    std::array<StereoPair, 11> k;

    static SplitPair load(const SplitState& l, const SplitState& r)
    {
        SplitPair p;
        for (std::size_t i = 0; i < 11; ++i) p.k[i] = pairOf(l[i], r[i]);
        return p;
    }
    void store(SplitState& l, SplitState& r) const
    {
        for (std::size_t i = 0; i < 11; ++i)
        {
            l[i] = k[i][0];
            r[i] = k[i][1];
        }
    }
    // Returns the low band of both lanes.
    StereoPair step(StereoPair x, double r, double bq) { return splitLowStep(k, x, r, bq); }
};
} // namespace taviromnivar
