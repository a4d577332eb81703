// What the predicting filters share: the estimator of the two-band compressor's split
// (a running estimate of the scaled input, corrected toward it by a gain that grows with
// the prediction error under a cap), with its settings for a strength r.
#pragma once

#include "EqualiserFrame.h"

#include "host/StereoPair.h"
#include "host/effects/shared/PredictiveSplit.h"
#include "host/effects/shared/StoppedMemory.h"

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

// At r = 1 (the control at 0) the estimator takes no input, and its loop, whose gain the
// cap then holds at one half, keeps whatever it holds: brought down to 0 from a higher
// setting while sound played, it held an offset of up to 0.4 for ever. There its memories
// let go after each step, as stopped memories do; held at 0 from the start they never
// leave 0.
inline StoppedMemoryRelease estimatorRelease(double r, double sampleRate)
{
    return StoppedMemoryRelease::forCoefficient(1.0 - r, sampleRate);
}

inline void releaseEstimators(EstimatorPair& estimators, const StoppedMemoryRelease& release)
{
    if (!release.releases()) return;
    for (StereoPair& memory : estimators.k) release.apply(memory);
}
} // namespace taviromnivar::equalisers
