/*
 * Runs a compressor and then a gate over stereo frames, with the controls turned into coefficients
 * once per block and the two gains and the gate level carried from call to call. Both detectors
 * read magnitudes taken before any gain is applied, so compression does not alter when the gate
 * opens. One gate level serves both channels, so they open and close together.
 */
#include "Nelm3.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/Constants.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Nelm3
{
TAVIR_REGISTER_EFFECT(Nelm3, dynamics::kDynamicsCategory, 183, false, "Nelm3 is the dynamics from GriasoxT.",
                      "2024-05-25", {"Recommended", "Latest"})

namespace
{
} // namespace

template <typename T> void Nelm3::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double os = overallScale(sampleRate);
    const double ct = std::pow(static_cast<double>(param[kCThresld]), 4);
    const double ca = 1.0 - std::pow(1.0 - static_cast<double>(param[kCRatio]), 2);
    // The length before scaling runs from 500 to 5500 frames; a control at 0.5 gives 0.125 * 5000
    // + 500 = 1125.
    const double k = 1.0 / dynamics::leastOneSample(
                               (std::pow(static_cast<double>(param[kCAtk]), 3) * 5000.0 + 500.0) * os);
    const double r = 1.0 / dynamics::leastOneSample(
                               (std::pow(static_cast<double>(param[kCRls]), 5) * 50000.0 + 500.0) * os);
    const double gt = std::pow(static_cast<double>(param[kGThresld]), 4);
    const double ga = 1.0 - std::pow(1.0 - static_cast<double>(param[kGRatio]), 2);
    // Runs from 1 to 16 times half pi. At 0.5 it is 5.0625 times, and the level has to decay
    // through that excess before the gate begins to close.
    const double hold = std::pow(static_cast<double>(param[kGSust]) + 1.0, 4) * kHalfPi;
    const double gr = 1.0 / dynamics::leastOneSample(
                                (std::pow(static_cast<double>(param[kGRls]), 5) * 500000.0 + 500.0) * os);

    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const double aL = std::fabs(sampleL);
            const double aR = std::fabs(sampleR);
            // The gains are held within 0..1 here; the gate below does not read them.
            dynamics::linkedGainStep(compGainL, compGainR, aL, aR, ct, k, r);
            if (aL > gt || aR > gt)
                gateLevel = hold;
            else
                gateLevel = (1.0 - gr) * gateLevel;
            if (gateLevel < 0.0) gateLevel = 0.0;
            sampleL = sampleL * (ca * compGainL + (1.0 - ca));
            sampleR = sampleR * (compGainR * ca + (1.0 - ca));
            // The sine is 1 at half pi, so closing starts without a jump and ends at a factor of 1
            // - ga.
            if (gateLevel < kHalfPi)
            {
                const double m = std::sin(gateLevel) * ga + (1.0 - ga);
                sampleL *= m;
                sampleR *= m;
            }
        },
        kSilencingFrame);
}

template void Nelm3::processSamples<float>(float**, float**, int32);
template void Nelm3::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Nelm3
