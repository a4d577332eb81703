// The half-wave gain cell of the threshold-free soft compressors: each half of the
// signal has a slow mean-square level and a gain moving toward its inverse square, and
// the result blends the two gains by where the sample lies between -1 and +1.
#pragma once

#include <algorithm>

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
} // namespace taviromnivar::dynamics
