// The bias slew stages of the tape effects: nine in series per channel, their limits
// spaced by the golden ratio. Each stage may first pull a sample towards its decayed
// previous output (underbias), then limits the step from that output, and remembers
// the result times 0.975.
#pragma once

#include "host/StereoPair.h"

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
inline void biasSlewStagesWithPull(double* stages, double& left, double& right, double pull)
{
#pragma GCC unroll 9
    for (int k = 0; k < kBiasStageCount; ++k)
    {
        double* stage = stages + k * 3;
        biasSlewStep(left, stage[0], stage[2], pull);
        biasSlewStep(right, stage[1], stage[2], pull);
    }
}

// Without the pull, a stage leaves both samples as they are unless one of them steps
// beyond the limit: both channels' steps are tested at once in a pair of lanes, and
// only a sample beyond the limit goes through biasSlewStep's limiting; otherwise each
// stage just remembers both samples times 0.975, lane by lane.
inline void biasSlewStagesWithoutPull(double* stages, double& left, double& right)
{
    StereoPair x = pairOf(left, right);
#pragma GCC unroll 9
    for (int k = 0; k < kBiasStageCount; ++k)
    {
        double* stage = stages + k * 3;
        StereoPair prev;
        __builtin_memcpy(&prev, stage, sizeof prev);
        const StereoPair limit = splat<StereoPair>(stage[2]);
        const StereoPair d = x - prev;
        const __m128d beyond = _mm_or_pd(_mm_cmpgt_pd(static_cast<__m128d>(d), static_cast<__m128d>(limit)),
                                         _mm_cmpgt_pd(static_cast<__m128d>(-d), static_cast<__m128d>(limit)));
        if (_mm_movemask_pd(beyond) != 0) [[unlikely]]
        {
            double l = x[0];
            double r = x[1];
            biasSlewStep(l, stage[0], stage[2], 0.0);
            biasSlewStep(r, stage[1], stage[2], 0.0);
            x = pairOf(l, r);
        }
        else
        {
            const StereoPair remembered = x * kBiasMemory;
            __builtin_memcpy(stage, &remembered, sizeof remembered);
        }
    }
    left = x[0];
    right = x[1];
}

inline void biasSlewPair(double* stages, double& left, double& right, double pull)
{
    if (pull > 0.0)
        biasSlewStagesWithPull(stages, left, right, pull);
    else
        biasSlewStagesWithoutPull(stages, left, right);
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
