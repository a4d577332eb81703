/*
 * One openness value, shared by both channels, decays frame by frame, is topped up by the signal's
 * level and jumps to fully open on a large step. Below 1 it serves both as the low-pass
 * coefficient and as the share of the input mixed back in.
 */
#include "BolVrork.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::BolVrork
{
TAVIR_REGISTER_EFFECT(BolVrork, dynamics::kDynamicsCategory, 199, false,
                      "BolVrork is a gate that can mute hiss and smooth sample tails.", "2022-11-21",
                      {"Recommended", "Latest"})

namespace
{
// Being above 1, this delays the filtering: at Darken 0.5, overall scale 1 and Silence 0, a silent
// input takes about 195 frames to bring it below 1.
constexpr double kFullyOpen = 1.1;
} // namespace

template <typename T> void BolVrork::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double thresholdLevel = std::pow(static_cast<double>(param[kThresh]), 6);
    const double darkenRate =
        std::pow(static_cast<double>(param[kDarken]) * 0.5, 6) / overallScale(sampleRate);
    const double retain = 1.0 - darkenRate;
    const double floorLevel = std::pow(static_cast<double>(param[kSilence]), 6);

    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const double prevL = softLastL;
            // Stored unfiltered for now; while the gate is open this stands, so a closing filter
            // starts from the latest input without a jump.
            softLastL = sampleL;
            const double stepL = sampleL - prevL;
            const double prevR = softLastR;
            softLastR = sampleR;
            const double stepR = sampleR - prevR;
            double g = openness;
            if (g > 0.0) g = (g - floorLevel) * retain + floorLevel;
            if (std::fabs(stepR) > thresholdLevel || std::fabs(stepL) > thresholdLevel)
            {
                g = kFullyOpen;
                openness = kFullyOpen;
            }
            else
            {
                g = g * retain;
                openness = g;
                // Guards the division when Thresh is 0. With Silence at 0, both channels staying
                // at the threshold level add back about what the two decays remove, holding g near
                // 1.
                if (thresholdLevel > 0.0)
                {
                    g = g + std::fabs(sampleL) / thresholdLevel * darkenRate +
                        std::fabs(sampleR) / thresholdLevel * darkenRate;
                    openness = g;
                }
            }
            if (g < 0.0)
            {
                g = 0.0;
                openness = 0.0;
            }
            if (g < 1.0)
            {
                // With g 0.5, a step from 0 to 1 stores 0.5 and outputs 0.75.
                softLastL = prevL + stepL * g;
                softLastR = prevR + stepR * g;
                sampleL = (1.0 - g) * softLastL + g * sampleL;
                sampleR = (1.0 - g) * softLastR + g * sampleR;
            }
        },
        kSilencingFrame);
}

template void BolVrork::processSamples<float>(float**, float**, int32);
template void BolVrork::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::BolVrork
