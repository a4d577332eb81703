#pragma once

// The one-pole stage the analogue-style models chain: w = (in - s) * c, y = w + s, s = y + w.
// Its pole sits at 1 - 2c, so c must stay below 1; the models feed it the prewarped
// cutoff tangent directly, which reaches 1 at a quarter of the rate.

#include "host/StereoPair.h"

namespace vorla
{

// Keeps the one-pole's pole inside the unit circle. Only cutoffs above a quarter of the
// rate are affected; the processor's 2x oversampled rates never exceed it.
constexpr double kMaxOnePoleCoefficient = 0.999;

// Only the state carries over from one sample to the next; the output is handed back, not kept.
struct OnePoleStage
{
    double c = 0.0;
    double s = 0.0;

    double run(double in) { return runAt(in, c); }
    // The same step under a coefficient held elsewhere, for stages that share one.
    double runAt(double in, double coefficient)
    {
        const double w = (in - s) * coefficient;
        const double y = w + s;
        s = y + w;
        return y;
    }

    void set(double v) { s = v; }
};

// The left channel's stage and the right's, run side by side under the coefficients in
// `c`, the left's in the first lane: what each runAt gives, one in each lane.
inline taviromnivar::StereoPair runStagePairAt(OnePoleStage& left, OnePoleStage& right,
                                               taviromnivar::StereoPair in, taviromnivar::StereoPair c)
{
    using taviromnivar::pairOf;
    using taviromnivar::StereoPair;
    const StereoPair s = pairOf(left.s, right.s);
    const StereoPair w = (in - s) * c;
    const StereoPair y = w + s;
    const StereoPair next = y + w;
    left.s = next[0];
    right.s = next[1];
    return y;
}

// The left channel's stage and the right's, run side by side: what each run gives, one
// in each lane.
inline taviromnivar::StereoPair runStagePair(OnePoleStage& left, OnePoleStage& right,
                                             taviromnivar::StereoPair in)
{
    return runStagePairAt(left, right, in, taviromnivar::pairOf(left.c, right.c));
}

} // namespace vorla
