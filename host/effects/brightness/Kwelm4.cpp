#include "Kwelm4.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Kwelm4
{
TAVIR_REGISTER_EFFECT(Kwelm4, brightness::kBrightnessCategory, 63, true,
                      "Kwelm4 is tape compression without the tape, for brightness control.", "2025-10-04",
                      {"Recommended", "Latest"})

namespace
{
constexpr int kDeepestCascade = 9;
// The multiplier of each stage's ring sum when it runs inside the cascade, and when it
// is the interpolation partner; stage s has a ring of 2(s + 1) entries.
constexpr double kCascadeMultiplier[10] = {0.5,          0.25,      0.1666666666, 0.125,      0.1,
                                           0.0833333333, 0.0714285, 0.0625,       0.05555555, 0.0};
constexpr double kPartnerMultiplier[10] = {0.5,          0.25,      0.1666666666, 0.125,     0.1,
                                           0.0833333333, 0.0714285, 0.0625,       0.0555555, 0.05};

int ringLength(int stage)
{
    return 2 * (stage + 1);
}

// Writes value at the ring's given row and answers the sum of the whole ring.
template <int Rows, int Columns>
double feedAndSum(double (&ring)[Rows][Columns], int stage, int row, double value)
{
    const int length = ringLength(stage);
    ring[row][stage] = value;
    double sum = 0.0;
    for (int r = 0; r < length; ++r) sum += ring[r][stage];
    return sum;
}
} // namespace

double Kwelm4::step(Channel& c, double x, double depthScale, const RingRows& rows) const
{
    // Acceleration, smoothed.
    c.accel = (std::fabs((x - c.prevIn) - (c.prevIn - c.prevIn2)) + c.accel) * 0.9;
    // A non-finite sample would hold the measure for good; it starts afresh.
    if (!std::isfinite(c.accel)) c.accel = 0.0;
    // Depth: a whole number of stages and the fraction towards the next. A value that
    // is not a number (a non-finite input) runs no stage.
    double v = std::sin(std::min(c.accel, 1.5707963267948966));
    v = std::min(v * depthScale, 9.0);
    if (!(v >= 0.0)) v = 0.0;
    const int cascadeDepth = std::clamp(static_cast<int>(std::floor(v)), 0, kDeepestCascade);
    const double depthFrac = v - cascadeDepth;
    // Cascade of the input two samples back.
    double value = c.prevIn2;
    for (int s = 0; s < cascadeDepth; ++s)
        value = feedAndSum(c.avgRing, s, rows.row[s], value) * kCascadeMultiplier[s];
    // Interpolation partner.
    const double next =
        feedAndSum(c.avgRing, cascadeDepth, rows.row[cascadeDepth], value) * kPartnerMultiplier[cascadeDepth];
    // The idle stages keep hearing the cascade output.
    for (int s = cascadeDepth + 1; s <= 8; ++s) c.avgRing[rows.row[s]][s] = value;
    return value * (1.0 - depthFrac) + next * depthFrac;
}

template <typename T> void Kwelm4::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double depthScale =
        std::pow(static_cast<double>(param[kCompres]) * 0.95, 2.0) * 8.0 * overallScale(sampleRate);

    // Each stage's row is the counter modulo its ring's length; the rows move on with the
    // counter a frame at a time, both channels reading the same ones.
    RingRows rows(ringCounter);
    brightness::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& sampleL, double& sampleR)
                                 {
                                     const double inL = sampleL;
                                     const double inR = sampleR;
                                     sampleL = step(left, inL, depthScale, rows);
                                     sampleR = step(right, inR, depthScale, rows);
                                     ringCounter += 1;
                                     if (ringCounter > kCounterWrap) ringCounter = 0;
                                     rows.advance(ringCounter);
                                     left.prevIn2 = left.prevIn;
                                     left.prevIn = inL;
                                     right.prevIn2 = right.prevIn;
                                     right.prevIn = inR;
                                 });
}

template void Kwelm4::processSamples<float>(float**, float**, int32);
template void Kwelm4::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Kwelm4
