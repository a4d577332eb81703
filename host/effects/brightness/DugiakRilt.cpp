#include "DugiakRilt.h"

#include "BrightnessCommon.h"
#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::DugiakRilt
{
TAVIR_REGISTER_EFFECT(DugiakRilt, brightness::kBrightnessCategory, 78, true,
                      "DugiakRilt is a brightness experiment.", "2022-11-21", {})

double DugiakRilt::step(Channel& c, double x, double raw, const Settings& s)
{
    const double d = x - c.prevIn;
    const double dPrev = c.prevIn - c.prevIn2;
    c.prevIn2 = c.prevIn;
    const double avg = (x + c.prevIn) * 0.5;
    c.prevIn = x;
    // The slope times its change, over 1.3, lowers the gain's target.
    const double m = (d / 1.3) * d - dPrev * (d / 1.3);
    c.boostGain = (s.a - std::fabs((m / 1.3) * m) * s.limitAmount + c.boostGain) * 0.5;
    // The floor also catches a gain made NaN by a non-finite sample, which would
    // otherwise feed itself for good.
    if (!(c.boostGain >= -1.0)) c.boostGain = -1.0;
    // The half-step beyond the dead zone is what gets scaled and added back.
    const double clipped = brightness::slewClip(x, x - avg, avg, s.deadZone);
    double out = raw + (raw - clipped) * c.boostGain;
    if (s.wet != 1.0) out = (1.0 - s.wet) * x + out * s.wet;
    return out;
}

template <typename T> void DugiakRilt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    Settings s{};
    s.a = 2.0 * static_cast<double>(param[kBoost]) - 1.0;
    s.deadZone = std::pow(1.0 - std::fabs(s.a), 3.0);
    if (s.a > 0.0) s.a *= 3.0;
    s.limitAmount = std::pow(static_cast<double>(param[kLimit]), 2.0) * 5.0;
    s.wet = static_cast<double>(param[kDryWet]);

    brightness::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& sampleL, double& sampleR, double rawL, double rawR)
                                 {
                                     sampleL = step(left, sampleL, rawL, s);
                                     sampleR = step(right, sampleR, rawR, s);
                                 });
}

template void DugiakRilt::processSamples<float>(float**, float**, int32);
template void DugiakRilt::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::DugiakRilt
