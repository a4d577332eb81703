/*
 * Splits each sample into three bands and sums them again under their gains. Three averages in
 * series share one ring, and three one-poles then take the bass from the last. The caller steps p
 * down before each frame, so higher indices hold older samples.
 */
#include "Zhur2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Zhur2
{
namespace
{
// 1.125 times the mean of the newest half window less 0.125 times the mean of the next.
double laneAverage(const double* ring, int32 windowLength, int32 halfLength, double tapScale)
{
    double a = 0.0;
    for (int32 j = 0; j < halfLength; ++j) a += tapScale * ring[j];
    // For a window of 4 the weights are 0.5625 twice, then -0.0625 twice: their sum of 1 keeps a
    // steady level.
    a = a + a * 0.125;
    for (int32 j = halfLength; j < windowLength; ++j) a = a - ring[j] * 0.125 * tapScale;
    return a;
}

double flushed(double v)
{
    return std::fabs(v) < kFlushBelow ? 0.0 : v;
}
} // namespace

double Zhur2::equalise(Channel& c, double dry, int32 p, const Settings& s) const
{
    double* ring = c.laneRing;
    // Windows reach 16 at most, under the lane spacing of 20, so the next lane overwrites only
    // samples this one has finished with.
    ring[p] = ring[p + kRing] = dry;
    const double first = laneAverage(ring + p, s.windowLength, s.halfLength, s.tapScale);
    ring[p + kLaneOffset] = ring[p + kLaneOffset + kRing] = first;
    const double second = laneAverage(ring + p + kLaneOffset, s.windowLength, s.halfLength, s.tapScale);
    ring[p + 2 * kLaneOffset] = ring[p + 2 * kLaneOffset + kRing] = second;
    const double low = laneAverage(ring + p + 2 * kLaneOffset, s.windowLength, s.halfLength, s.tapScale);
    c.bassStage1 = flushed(s.poleKeep * c.bassStage1 + low * s.poleAmount);
    c.bassStage2 = flushed(s.poleKeep * c.bassStage2 + c.bassStage1 * s.poleAmount);
    c.bassStage3 = flushed(s.poleKeep * c.bassStage3 + c.bassStage2 * s.poleAmount);
    // With all gains at 1 the bands cancel back to dry.
    return (low - c.bassStage3) * s.midGain + c.bassStage3 * s.bassGain + (dry - low) * s.trebleGain;
}

TAVIR_REGISTER_EFFECT(Zhur2, kFilterCategory, 282, true, "Zhur2 is a very clear three-band EQ.", "2023-12-09",
                      {"Latest"})
} // namespace taviromnivar::Zhur2
