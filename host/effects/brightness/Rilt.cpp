#include "Rilt.h"

#include "BrightnessCommon.h"
#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::Rilt
{
TAVIR_REGISTER_EFFECT(Rilt, brightness::kBrightnessCategory, 77, true,
                      "Rilt is a different bright EQ from any other. Requires 44.1K.", "2022-11-21", {})

template <typename T> void Rilt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace brightness;
    const double g22 = -2.0 * std::pow(2.0 * static_cast<double>(param[kTap22k]) - 1.0, 3.0);
    const double g15 = -std::pow(2.0 * static_cast<double>(param[kTap15k]) - 1.0, 3.0);
    const double g11 = -0.5 * std::pow(2.0 * static_cast<double>(param[kTap11k]) - 1.0, 3.0);
    const double D = 2.1 - static_cast<double>(param[kFilterQ]);
    const double outputLevel = static_cast<double>(param[kOutputLevel]);
    const double dryWet = static_cast<double>(param[kDryWet]);

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& sampleL, double& sampleR)
                     {
                         const int phase = thirdPhase;
                         thirdPhase = nextThirdPhase(thirdPhase);
                         // The half-rate filter of this frame (the other waits for the next one), and
                         // the sign choices both channels share.
                         const int halfSlot = halfRateToggle ? kHalfAPrev : kHalfBPrev;
                         bool& halfToggle = halfRateToggle ? toggleA : toggleB;
                         const bool halfSign = halfToggle;
                         const bool fullSign = halfRateToggle;
                         halfToggle = !halfToggle;
                         auto channel = [&](double* band, double x)
                         {
                             const double y15 = thirdRateStep(band, phase, x, D);
                             const double y11 = twoAccumulatorStep(band, halfSlot, x, halfSign);
                             leakPair(band, halfSlot, D);
                             const double y22 = twoAccumulatorStep(band, kFullPrev, x, fullSign);
                             leakPair(band, kFullPrev, D);
                             double out = x + (g22 * y22 + (g11 * y11 + g15 * y15));
                             restartBandIfNotFinite(band, out);
                             if (outputLevel < 1.0) out *= outputLevel;
                             if (dryWet < 1.0) out = x * (1.0 - dryWet) + out * dryWet;
                             return out;
                         };
                         sampleL = channel(bandState, sampleL);
                         sampleR = channel(bandState + kBandRight, sampleR);
                         halfRateToggle = !halfRateToggle;
                     });
}

template void Rilt::processSamples<float>(float**, float**, int32);
template void Rilt::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Rilt
