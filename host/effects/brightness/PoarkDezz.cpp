#include "PoarkDezz.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::PoarkDezz
{
TAVIR_REGISTER_EFFECT(PoarkDezz, brightness::kBrightnessCategory, 80, true,
                      "PoarkDezz tries to suppress background hiss, like a hiss gate.", "2022-11-21",
                      {"Latest"})

double PoarkDezz::step(Channel& c, double x, double threshold, double wet, double& slopePrev)
{
    // Running averages of the difference over two to six samples.
    const double d = x - c.heldIn;
    const double* h = c.diffHistory;
    const double s2 = h[0] + d;
    const double s3 = h[1] + s2;
    const double s4 = h[2] + s3;
    const double s5 = h[3] + s4;
    const double s6 = h[4] + s5;
    const double averages[] = {s5 / 5.0, s4 * 0.25, s3 / 3.0, s2 * 0.5};
    const double a6 = s6 / 6.0;
    for (int k = 5; k >= 1; --k) c.diffHistory[k] = c.diffHistory[k - 1];
    c.diffHistory[0] = d;
    c.heldIn2 = c.heldIn;
    c.heldIn = x;
    // The calmest of them, averaged with the one before it.
    double cur = d;
    double prev = d;
    if (std::fabs(d) > std::fabs(a6)) cur = a6;
    for (const double a : averages)
        if (std::fabs(cur) > std::fabs(a))
        {
            prev = cur;
            cur = a;
        }
    const double slope = (cur + prev) * 0.5;
    // Gate.
    if (c.hold > 0.0) c.hold = c.hold - 0.001;
    if (std::fabs(x) > threshold)
    {
        c.gateLevel = 1.0;
        c.hold = 2.0;
    }
    else
    {
        c.gateLevel = c.gateLevel * 0.999;
        if (threshold > 0.0) c.gateLevel = c.gateLevel + std::fabs(x) / threshold * 0.001;
    }
    // Reconstruction while both slopes are quiet.
    if (std::fabs(slope) <= threshold && std::fabs(slopePrev) <= threshold)
        c.heldIn = c.gateLevel * slope + c.heldIn2;
    slopePrev = slope;
    double out = c.hold < 1.0 ? (1.0 - c.hold) * c.heldIn + c.hold * x : x;
    if (wet != 1.0) out = (1.0 - wet) * x + out * wet;
    // A non-finite sample would hold the gate and the history for good; they start afresh.
    if (!std::isfinite(c.gateLevel) || !std::isfinite(c.heldIn) || !std::isfinite(s6))
    {
        const Channel fresh;
        c = fresh;
    }
    return out;
}

template <typename T> void PoarkDezz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double threshold = std::pow(static_cast<double>(param[kThresh]), 9.0);
    const double wet = static_cast<double>(param[kDryWet]);
    // The previous smoothed slope lives for one call only.
    double slopePrevL = 0.0;
    double slopePrevR = 0.0;

    brightness::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& sampleL, double& sampleR)
                                 {
                                     sampleL = step(left, sampleL, threshold, wet, slopePrevL);
                                     sampleR = step(right, sampleR, threshold, wet, slopePrevR);
                                 });
}

template void PoarkDezz::processSamples<float>(float**, float**, int32);
template void PoarkDezz::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PoarkDezz
