#include "Dusnusveilm.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Dusnusveilm
{
TAVIR_REGISTER_EFFECT(Dusnusveilm, brightness::kBrightnessCategory, 79, true,
                      "Dusnusveilm is an acceleration limiter that tames edge, leaves brightness.",
                      "2022-11-21", {})

double Dusnusveilm::step(Channel& c, double x, double intensitySq, double dryWet)
{
    // The slope times its change.
    const double d1 = x - c.in1;
    const double q = d1 / 1.3;
    const double t1 = q * d1;
    const double t2 = (c.in1 - c.in2) * q;
    const double accel = std::fabs(t1 - t2) * intensitySq;
    // The largest measure of the last three frames, at most 1.
    double blend = std::max(c.accel1, accel);
    blend = std::max(c.accel2, blend);
    blend = std::min(blend, 1.0);
    const double mean = ((c.in1 + c.in2) + x) / 3.0;
    const double blended = mean * blend + (1.0 - blend) * x;
    double out = (1.0 - blend * 0.5) * blended + blend * 0.5 * c.prevBlended;
    c.prevBlended = blended;
    c.in2 = c.in1;
    c.in1 = x;
    c.accel2 = c.accel1;
    c.accel1 = accel;
    if (dryWet != 1.0) out = (1.0 - dryWet) * x + out * dryWet;
    return out;
}

template <typename T> void Dusnusveilm::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double intensity =
        std::pow(static_cast<double>(param[kLimit]), 3.0) * 32.0 / overallScale(sampleRate);
    const double intensitySq = intensity * intensity;
    const double dryWet = static_cast<double>(param[kDryWet]);

    brightness::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& sampleL, double& sampleR)
                                 {
                                     sampleL = step(left, sampleL, intensitySq, dryWet);
                                     sampleR = step(right, sampleR, intensitySq, dryWet);
                                 });
}

template void Dusnusveilm::processSamples<float>(float**, float**, int32);
template void Dusnusveilm::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Dusnusveilm
