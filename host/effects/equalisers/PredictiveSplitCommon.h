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
// Two estimators side by side, one lane each: the paired split.
using EstimatorPair = SplitPair;
} // namespace taviromnivar::equalisers
