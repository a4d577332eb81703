// What the two beat-accenting compressors share: a level that chases the louder
// channel's scaled peak through a chain of integrators. The first stages are held
// within tiny bounds (a rise of at most the down step, a fall of at most the up step),
// so the level lags behind the music and climbs slowly towards a loud passage.
#pragma once

#include "DynamicsFrame.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::dynamics
{
struct ChaseSteps
{
    double up;
    double down;
};

// The steps of a chase rate: (rate + 0.1) x 0.0005 up and (rate + 0.001) x 0.00005 down,
// both scaled to the sample rate.
inline ChaseSteps chaseSteps(double rate, double overallscale)
{
    return {(rate + 0.1) * 0.0005 / overallscale, (rate + 0.001) * 0.00005 / overallscale};
}

// A chase stage held at most at the down step and then at least at minus the up step.
inline double holdChase(double v, const ChaseSteps& s)
{
    if (v > s.down) v = s.down;
    if (v < -s.up) v = -s.up;
    return v;
}

// The first stage: up by the up step while the peak is above the level, down by the
// down step while it is below (equal values change nothing), then held.
inline void chaseFirst(double& chase, double peak, double level, const ChaseSteps& s)
{
    if (peak > level) chase += s.up;
    if (level > peak) chase -= s.down;
    chase = holdChase(chase, s);
}

// A later stage integrates the one before it.
inline void chaseNext(double& chase, double before, double overallscale, const ChaseSteps& s)
{
    chase = holdChase(before / overallscale + chase, s);
}

// The last stage integrates the one before it within 0..1.
inline void chaseLast(double& chase, double before, double overallscale)
{
    chase = std::clamp(before / overallscale + chase, 0.0, 1.0);
}

// Both samples scaled by 8 x the depth, and the larger magnitude of the two.
struct ChaseDrive
{
    double left;
    double right;
    double peak;
};

inline ChaseDrive chaseDrive(double left, double right, double depth)
{
    ChaseDrive d{left * 8.0 * depth, right * 8.0 * depth, 0.0};
    d.peak = std::max(std::fabs(d.right), std::fabs(d.left));
    return d;
}

// The processed path (the input less its reduction) and the dry signal, mixed.
inline double chaseMix(double x, double reduction, double wet, double dry)
{
    return (x - reduction) * wet + dry * x;
}
} // namespace taviromnivar::dynamics
