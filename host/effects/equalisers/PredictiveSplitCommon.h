// What the predicting filters share: the estimator of the two-band compressor's split
// (a running estimate of the scaled input, corrected toward it by a gain that grows with
// the prediction error under a cap), with its settings for a strength r.
#pragma once

#include "EqualiserFrame.h"

#include "host/StereoPair.h"
#include "host/effects/shared/PredictiveSplit.h"

namespace taviromnivar::equalisers
{
using EstimatorState = SplitState;

// Where the estimator keeps its prediction, the wet signal before the 0.777 scaling.
inline constexpr std::size_t kPrediction = 10;

// r from a control: 1 - control squared (1 at 0, where the estimator takes no input).
inline double estimatorStrength(double control)
{
    return 1.0 - std::pow(control, 2);
}

// How much of the scaled input the prediction adds on top of itself.
inline double estimatorBlend(double r)
{
    return 1.0 - (r * 0.157 + 0.68);
}
// Two estimators side by side, one lane each (both channels of a block's run): step
// does on each lane what splitLow does on one state, the same operations in the same
// order; the smaller and the clamp are the comparisons std::min and std::clamp make.
struct EstimatorPair
{
    std::array<StereoPair, 11> k;

    static EstimatorPair load(const EstimatorState& l, const EstimatorState& r)
    {
        EstimatorPair p;
        for (std::size_t i = 0; i < 11; ++i) p.k[i] = pairOf(l[i], r[i]);
        return p;
    }
    void store(EstimatorState& l, EstimatorState& r) const
    {
        for (std::size_t i = 0; i < 11; ++i)
        {
            l[i] = k[i][0];
            r[i] = k[i][1];
        }
    }
    // Returns the low band of both lanes.
    StereoPair step(StereoPair x, double r, double bq)
    {
        const StereoPair u = (1.0 - r) * x * 0.777;
        k[7] = (k[6] - k[3] + k[7]) * 0.5;
        k[4] = (k[3] - k[0] + k[4]) * 0.5;
        k[1] = (k[0] - u * (1.0 - r) + k[1]) * 0.5;
        k[5] = (k[7] - k[4] + k[5]) * 0.5;
        k[2] = (k[4] - k[1] + k[2]) * 0.5;
        k[8] = (k[5] - k[2] + k[8]) * 0.5;
        const StereoPair prediction = (k[0] + k[4] + k[8] + k[10]) * 0.5;
        const StereoPair gain = (_mm_andnot_pd(_mm_set1_pd(-0.0), u - prediction) * r * 8.0 + k[9]) * 0.5;
        const StereoPair cap = splat<StereoPair>(r * 0.5);
        k[9] = cap < gain ? cap : gain;
        k[6] = k[3];
        k[3] = k[0];
        k[10] = bq * u + prediction;
        const StereoPair v = (1.0 - k[9]) * u + k[9] * k[10];
        const StereoPair lo = splat<StereoPair>(-1.0);
        const StereoPair hi = splat<StereoPair>(1.0);
        k[0] = v < lo ? lo : (hi < v ? hi : v);
        return k[10] * 0.777;
    }
};
} // namespace taviromnivar::equalisers
