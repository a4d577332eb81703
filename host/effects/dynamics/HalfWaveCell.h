// The half-wave gain cell of the threshold-free soft compressors: each half of the
// signal has a slow mean-square level and a gain moving toward its inverse square, and
// the result blends the two gains by where the sample lies between -1 and +1.
#pragma once

#include "host/StereoPair.h"
#include "host/effects/shared/PairFloor.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace taviromnivar::dynamics
{
struct HalfGains
{
    double pos = 1.0;
    double neg = 1.0;
};

struct HalfTargets
{
    double pos = 1.0;
    double neg = 1.0;
};

inline double halfWaveCell(double w, double k, HalfGains& gains, HalfTargets& targets, double outputDivisor)
{
    const double p = std::max(0.0, w + 1.0);
    const double pHalf = std::min(1.0, p * 0.5);
    targets.pos = p * p * k + (1.0 - k) * targets.pos;
    const double n = std::max(0.0, 1.0 - w);
    const double nHalf = std::min(1.0, n * 0.5);
    targets.neg = n * n * k + (1.0 - k) * targets.neg;
    if (w > 0.0)
    {
        const double inv = 1.0 / targets.pos;
        gains.pos = inv * inv * k + gains.pos * (1.0 - k);
    }
    else
    {
        const double inv = 1.0 / targets.neg;
        gains.neg = inv * inv * k + gains.neg * (1.0 - k);
    }
    return (gains.neg * nHalf + gains.pos * pHalf) * w / outputDivisor;
}
// halfWaveCell for two channels side by side, one lane each (the gains and targets as
// pairs, pos and neg): each lane updates the gain its own sample's sign picks, with its
// channel's operations, and the other as it was. The rate is one for both channels, or a
// pair of rates, one each.
template <class Rate>
inline StereoPair halfWaveCellPair(StereoPair w, Rate k, StereoPair& gainPos, StereoPair& gainNeg,
                                   StereoPair& targetPos, StereoPair& targetNeg, double outputDivisor)
{
    const StereoPair zero = splat<StereoPair>(0.0);
    const StereoPair one = splat<StereoPair>(1.0);
    const StereoPair p = pairMax(zero, w + 1.0);
    const StereoPair pHalf = pairMin(one, p * 0.5);
    targetPos = p * p * k + (1.0 - k) * targetPos;
    const StereoPair n = pairMax(zero, 1.0 - w);
    const StereoPair nHalf = pairMin(one, n * 0.5);
    targetNeg = n * n * k + (1.0 - k) * targetNeg;
    const auto positive = w > zero;
    const StereoPair inv = 1.0 / (positive ? targetPos : targetNeg);
    const StereoPair moved = inv * inv * k + (positive ? gainPos : gainNeg) * (1.0 - k);
    gainPos = positive ? moved : gainPos;
    gainNeg = positive ? gainNeg : moved;
    return (gainNeg * nHalf + gainPos * pHalf) * w / outputDivisor;
}
// halfWaveCellPair at a rate of +0 on a steady cell (steadyHalfWaveCells), whose targets
// and gains that rate leaves as they are: only the blend of the gains is worked out.
inline StereoPair restingHalfWaveCellPair(StereoPair w, StereoPair gainPos, StereoPair gainNeg,
                                          double outputDivisor)
{
    const StereoPair zero = splat<StereoPair>(0.0);
    const StereoPair one = splat<StereoPair>(1.0);
    const StereoPair pHalf = pairMin(one, pairMax(zero, w + 1.0) * 0.5);
    const StereoPair nHalf = pairMin(one, pairMax(zero, 1.0 - w) * 0.5);
    return (gainNeg * nHalf + gainPos * pHalf) * w / outputDivisor;
}

// Whether a rate of +0 leaves the cells' targets and gains as they are for every finite
// sample: a target t then becomes p * p * +0 + 1 * t, which is t where t is a positive
// number (p * p is finite for a finite sample); a gain g becomes
// (1 / t)^2 * +0 + g * 1, which is g where g is a positive number and (1 / t)^2 is
// finite, as it is for t above 1e-150.
inline bool steadyHalfWaveCells(std::initializer_list<StereoPair> gains,
                                std::initializer_list<StereoPair> targets)
{
    const StereoPair largest = splat<StereoPair>(std::numeric_limits<double>::max());
    bool steady = true;
    for (const StereoPair g : gains)
        steady = steady && !anyLane(~((g > splat<StereoPair>(0.0)) & (g <= largest)));
    for (const StereoPair t : targets)
        steady = steady && !anyLane(~((t > splat<StereoPair>(1e-150)) & (t <= largest)));
    return steady;
}
} // namespace taviromnivar::dynamics
