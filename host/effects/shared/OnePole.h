// One-pole stages the families run alike: a state that moves toward its input by a share
// of the distance, the highpass that is what such a state leaves behind, the same step
// with a state kept out of the denormal range, the cascade that removes DC and drift by
// passing the remainder on through further stages, and the pole of a low corner.
//
// A product or a sum gives the same double whichever operand comes first, so
// `(1 - c)·s + c·x`, `s·(1 - c) + x·c` and `x·c + (1 - c)·s` are one step; keeping the
// share p of the state, `p·s + (1 - p)·x`, is another, since 1 - (1 - p) is not always p.
#pragma once

#include "host/StereoPair.h"
#include "host/effects/shared/Constants.h"

#include <cmath>

namespace taviromnivar
{
// The state moves toward x by the share c: s = (1 - c)·s + c·x. Returns the new state.
inline double onePoleToward(double& state, double x, double share)
{
    state = (1.0 - share) * state + share * x;
    return state;
}

// The same step for both channels in the two lanes of a pair, each lane as the double
// step moves it.
inline StereoPair onePoleToward(StereoPair& state, StereoPair x, StereoPair share)
{
    state = (1.0 - share) * state + share * x;
    return state;
}

// The steps take doubles (or pairs of them) only: a float operand would be widened here
// where a step written out in place could have multiplied in float, so such a call does
// not compile.
template <class S, class X, class C> void onePoleToward(S&, X, C) = delete;

// The pair step with one share for both lanes.
inline StereoPair onePoleToward(StereoPair& state, StereoPair x, double share)
{
    return onePoleToward(state, x, splat<StereoPair>(share));
}

// The state keeps the share p of itself and takes the rest from x: s = p·s + (1 - p)·x.
inline double onePoleKeeping(double& state, double x, double keep)
{
    state = keep * state + (1.0 - keep) * x;
    return state;
}

template <class S, class X, class C> void onePoleKeeping(S&, X, C) = delete;

// What a one-pole lowpass toward x leaves behind: x - s after the step.
inline double onePoleHighpass(double& state, double x, double share)
{
    return x - onePoleToward(state, x, share);
}

// A state smaller than this is cleared before it is used again, so it never sinks into
// the slow denormal range.
inline constexpr double kOnePoleFlushFloor = 1.18e-37;

// onePoleToward on a state that is first cleared when it has become that small.
inline double flushedOnePoleToward(double& state, double x, double share)
{
    if (std::fabs(state) < kOnePoleFlushFloor) state = 0.0;
    return onePoleToward(state, x, share);
}

// The same for both channels side by side, one in each lane of a register pair.
inline StereoPair flushedOnePoleToward(StereoPair& state, StereoPair x, double share)
{
    const auto small = pairMagnitude(state) < splat<StereoPair>(kOnePoleFlushFloor);
    state = small ? splat<StereoPair>(0.0) : state;
    return onePoleToward(state, x, share);
}

// A cascade of one-pole lowpass states, each toward what the stages before it left of x:
// stage k follows e_k = x - s_0 - … - s_(k-1). With many stages the sum of the states is
// the DC and slow drift of x, and x less that sum is x freed of them.
template <int N> inline void runOnePoleCascade(double (&stages)[N], double x, double share)
{
    double e = x;
    for (double& stage : stages)
    {
        onePoleToward(stage, e, share);
        e -= stage;
    }
}

// x through the cascade, less the sum of its states (added in order to 0.0): x freed of
// its DC and slow drift.
template <int N> inline double onePoleCascadeHighpass(double (&stages)[N], double x, double share)
{
    runOnePoleCascade(stages, x, share);
    double sum = 0.0;
    for (const double stage : stages) sum += stage;
    return x - sum;
}

// The pole p of a one-pole lowpass with its corner at the fraction f of the rate, for
// onePoleKeeping: with c = 2 - cos 2πf, p = c - sqrt(c² - 1).
inline double onePoleOfFraction(double f)
{
    const double c = 2.0 - std::cos(f * kTwoPi);
    return c - std::sqrt(c * c - 1.0);
}
} // namespace taviromnivar
