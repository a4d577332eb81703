#include "Kwelm2.h"

#include "BrightnessCommon.h"
#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::Kwelm2
{
TAVIR_REGISTER_EFFECT(Kwelm2, brightness::kBrightnessCategory, 74, true,
                      "Kwelm2 works like a de-esser or acceleration limiter: controls extreme highs.",
                      "2022-11-21", {"Recommended"})

namespace
{
constexpr double kDecay = 0.915965594177219;
constexpr double kHalfRateReference = 4.5351473922902495e-05;
} // namespace

double Kwelm2::step(Channel& c, double x, double clamp)
{
    // Pre-filter of the last three inputs and this one, then the history moves on.
    const double f = ((c.inHist0 - c.inHist1) * 0.041421356237309505 + (c.inHist2 + x)) * 0.5;
    c.inHist0 = c.inHist1;
    c.inHist1 = c.inHist2;
    c.inHist2 = x;
    // Clamp against it; the correction feeds the accumulators with opposite signs.
    const double y = brightness::slewClip(x, x - f, f, clamp);
    const double s = y - x;
    const double u = (kDecay * c.accumB) * kDecay;
    c.accumA = (kDecay * c.accumA) * kDecay + s;
    c.accumB = (kDecay * c.accumB) * kDecay - s;
    const double t = kDecay * c.accumA;
    const double out = (t + u + c.halfTap) / 0.734 + x;
    c.halfTap = t * 0.5;
    // A non-finite sample would stay in the accumulators for good; they start afresh.
    if (!std::isfinite(c.accumA) || !std::isfinite(c.accumB) || !std::isfinite(c.halfTap))
        c.accumA = c.accumB = c.halfTap = 0.0;
    return out;
}

template <typename T> void Kwelm2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double clamp =
        brightness::slewLimit(param[kClamping], static_cast<double>(sampleRate) * kHalfRateReference);

    brightness::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            sampleL = step(left, sampleL, clamp);
            sampleR = step(right, sampleR, clamp);
        },
        kGuardOnlyFrame);
}

template void Kwelm2::processSamples<float>(float**, float**, int32);
template void Kwelm2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Kwelm2
