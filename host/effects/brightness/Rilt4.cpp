#include "Rilt4.h"

#include "BrightnessCommon.h"
#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Rilt4
{
TAVIR_REGISTER_EFFECT(Rilt4, brightness::kBrightnessCategory, 61, true,
                      "Rilt4 extends Rilt3 with controllable high frequency limiting.", "2025-03-17",
                      {"Recommended", "Latest"})

namespace
{
// The estimator's result through the level-dependent slew limit, blended in by ratio.
double limitAndBlend(double* k, double y, double darkLimit, double blend)
{
    double& zPrev = k[brightness::kLimitedPrev];
    double z = std::clamp(y, -1.0, 1.0);
    const double allowed = std::cos(zPrev * zPrev) * darkLimit;
    z = brightness::slewClipInTurn(z, zPrev, allowed);
    z = std::clamp(z, -1.0, 1.0);
    zPrev = z;
    return (1.0 - blend) * y + z * blend;
}
} // namespace

template <typename T> void Rilt4::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace brightness;
    const double scale = overallScale(sampleRate);
    const AirBandGains gains = airBandGains(param[kAir], param[kGnd], scale);
    const double darkLimit = std::pow(static_cast<double>(param[kDarkF]), 2.0) / scale;
    const double blend = static_cast<double>(param[kRatio]);

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& sampleL, double& sampleR)
                     {
                         double* kL = kalmanState;
                         double* kR = kalmanState + kGroup;
                         sampleL = limitAndBlend(kL, airBandSample(kL, sampleL, gains), darkLimit, blend);
                         sampleR = limitAndBlend(kR, airBandSample(kR, sampleR, gains), darkLimit, blend);
                     });
}

template void Rilt4::processSamples<float>(float**, float**, int32);
template void Rilt4::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Rilt4
