#include "Nelm2.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Nelm2
{
TAVIR_REGISTER_EFFECT(Nelm2, dynamics::kDynamicsCategory, 184, true, "Nelm2 adds control and punch to Nelm.",
                      "2022-11-21", {"Recommended"})

namespace
{
// Above the threshold the speed moves toward the release speed g (held at the cap),
// below it toward the attack speed e; the level does not enter the speed.
double gainStep(dynamics::GainPair& pair, double s, double t, double e, double g, double cap)
{
    const double speed = pair.gainSpeed;
    double& value = pair.gainValue;
    if (s > t)
    {
        const double n = std::sqrt(std::fabs(speed));
        value = ((n - 1.0) * value + std::max(t / s, t)) / n;
        pair.gainSpeed = ((speed - 1.0) * speed + g) / speed;
        if (pair.gainSpeed > cap) pair.gainSpeed = cap;
    }
    else
    {
        const double n = speed * speed;
        value = ((n - 1.0) * value + 1.0) / n;
        pair.gainSpeed = ((speed - 1.0) * speed + e) / speed;
    }
    return value;
}
} // namespace

template <typename T> void Nelm2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double c = 1.0 - static_cast<double>(param[kCompres]);
    const double t = 1.0 - (1.0 - c * c) * 0.9;
    const double makeup = 1.0 / t;
    const double e =
        (std::pow(static_cast<double>(param[kAttack]), 4) * 100000.0 + 10.0) * overallScale(sampleRate);
    const double g =
        (std::pow(static_cast<double>(param[kRelease]), 5) * 2000000.0 + 20.0) * overallScale(sampleRate);
    const double cap = g * 4.0;
    const double dg = std::sqrt(makeup) * static_cast<double>(param[kDrive]);
    const double w = static_cast<double>(param[kDryWet]);

    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const double u = sampleL * makeup;
            const double v = sampleR * makeup;
            const double vL = gainStep(useSetA ? setAL : setBL, std::fabs(u), t, e, g, cap);
            const double vR = gainStep(useSetA ? setAR : setBR, std::fabs(v), t, e, g, cap);
            useSetA = !useSetA;
            const double resultL = clipL.process(u * vL * vL * dg);
            const double resultR = clipR.process(v * vR * vR * dg);
            if (w < 1.0)
            {
                sampleL = (1.0 - w) * sampleL + resultL * w;
                sampleR = (1.0 - w) * sampleR + resultR * w;
            }
            else
            {
                sampleL = resultL;
                sampleR = resultR;
            }
        },
        kSilencingFrame);
}

template void Nelm2::processSamples<float>(float**, float**, int32);
template void Nelm2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Nelm2
