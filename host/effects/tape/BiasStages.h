// The bias slew stages of the tape effects: nine in series per channel, their limits
// spaced by the golden ratio. Each stage may first pull a sample towards its decayed
// previous output (underbias), then limits the step from that output, and remembers
// the result times 0.975.
#pragma once

#include <cmath>

namespace taviromnivar::tape
{
inline constexpr double kGoldenRatio = 1.618033988749895;
inline constexpr double kBiasMemory = 0.975;
inline constexpr int kBiasStageCount = 9;

inline void biasSlewStep(double& x, double& prev, double limit, double pull)
{
    if (pull > 0.0)
    {
        const double c = prev / kBiasMemory;
        const double d = std::fabs(x - c) / pull;
        if (d < 1.0) x = (1.0 - d) * c + d * x;
    }
    if (x - prev > limit) x = limit + prev;
    if (-(x - prev) > limit) x = prev - limit;
    prev = x * kBiasMemory;
}

// Both channels through the nine stages, laid out per stage as the left output, the
// right output and the limit. The pull's test is made once, as it does not change.
template <bool Pull> inline void biasSlewStages(double* stages, double& left, double& right, double pull)
{
    const double noPull = 0.0;
#pragma GCC unroll 9
    for (int k = 0; k < kBiasStageCount; ++k)
    {
        double* stage = stages + k * 3;
        biasSlewStep(left, stage[0], stage[2], Pull ? pull : noPull);
        biasSlewStep(right, stage[1], stage[2], Pull ? pull : noPull);
    }
}

inline void biasSlewPair(double* stages, double& left, double& right, double pull)
{
    if (pull > 0.0)
        biasSlewStages<true>(stages, left, right, pull);
    else
        biasSlewStages<false>(stages, left, right, pull);
}

// The limits of the nine stages: the last gets base, each earlier one the next one's
// times the golden ratio (by repeated multiplication). Stride is the distance between
// two stages' limits in the array.
inline void writeBiasLimits(double* firstLimit, int stride, double base)
{
    double limit = base;
    for (int k = kBiasStageCount - 1; k >= 0; --k)
    {
        firstLimit[k * stride] = limit;
        limit *= kGoldenRatio;
    }
}
} // namespace taviromnivar::tape
