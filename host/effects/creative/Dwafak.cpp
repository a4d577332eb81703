/*
 * Pulses the level of both channels by bending each sample through one of two curves under a slow
 * sweep. Each call turns the parameters into targets and chase rates; each frame then moves depth
 * and speed towards them, derives k from the sweep and passes the same values to bend for left and
 * right. The sweep and chased values are members, so the pulse runs on across calls.
 */
#include "Dwafak.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Dwafak
{
TAVIR_REGISTER_EFFECT(Dwafak, creative::kEffectsCategory, 230, true,
                      "Dwafak is fluctuating saturation curves for a tubey tremolo.", "2022-11-21",
                      {"Basic", "Recommended", "Latest"})

namespace
{
// The curve takes the sign of x; e of 0 returns x untouched, e of 1 only the bent signal at a gain
// of 2(1 - k).
double bend(double x, bool sineLaw, double m, double k, double e)
{
    // Past a quarter turn the sine would fall again as the input grows.
    const double u = std::min(1.57079633, std::fabs(x));
    const double y = sineLaw ? std::sin(u) : 1.0 - std::cos(u);
    const double b = x > 0.0 ? y * m + (1.0 - m) * x : (1.0 - m) * x - y * m;
    return (1.0 - k) * b * 2.0 * e + (1.0 - e) * x;
}
} // namespace

template <typename T> void Dwafak::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double s = std::pow(static_cast<double>(param[kSpeed]), 4.0);
    // Each frame covers 1 / (rate + 1) of the remaining distance: an unchanged setting gives rate
    // 300, the initial last target of 1000 about 0.3.
    const double speedChaseRate = 300.0 / (std::fabs(lastSpeedTarget - s) + 1.0);
    speedTarget = s;
    lastSpeedTarget = s;
    const double d = static_cast<double>(param[kDepth]);
    const double depthChaseRate = 300.0 / (std::fabs(lastDepthTarget - d) + 1.0);
    depthTarget = d;
    lastDepthTarget = d;

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& left, double& right)
                     {
                         depthChase = (depthChaseRate * depthChase + depthTarget) / (depthChaseRate + 1.0);
                         speedChase = (speedChaseRate * speedChase + speedTarget) / (speedChaseRate + 1.0);
                         const double a = depthChase;
                         const double e = 1.0 - std::pow(1.0 - a, 5.0);
                         const double f = 1.0 + std::pow(a, 9.0);
                         // At depth 0.5, h is 0 and k is lfo itself; at depth 1, k is 1 -
                         // cos(lfo), at most about 0.46, so l stays negative and the sine law is
                         // unused.
                         const double h = 2.0 * (1.0 - a) - 1.0;
                         const double lfo = std::fabs(std::sin(sweep));
                         sweep += (speedChase / 1000.0 + 0.0001) / scale;
                         // The rectified sine repeats every pi, so this wrap makes no jump.
                         if (sweep > kPi) sweep -= kPi;
                         const double k = h > 0.0 ? std::sin(lfo) * h + (1.0 - h) * lfo
                                                  : (h + 1.0) * lfo - (1.0 - std::cos(lfo)) * h;
                         const double l = (2.0 * k - 1.0) * f;
                         const double m = std::fabs(l);
                         const bool sineLaw = l > 0.0;
                         left = bend(left, sineLaw, m, k, e);
                         right = bend(right, sineLaw, m, k, e);
                     });
}

template void Dwafak::processSamples<float>(float**, float**, int32);
template void Dwafak::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Dwafak
