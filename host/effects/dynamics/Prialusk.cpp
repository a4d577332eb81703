#include "Prialusk.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Prialusk
{
TAVIR_REGISTER_EFFECT(Prialusk, dynamics::kDynamicsCategory, 212, false,
                      "Prialusk is a compressor for accentuating beats and pulses.", "2022-11-21", {})

template <typename T> void Prialusk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double os = overallScale(sampleRate);
    const double depth = (1.0 - std::pow(1.0 - static_cast<double>(param[kPrialusk]), 2.0)) * 0.7;
    const dynamics::ChaseSteps steps = dynamics::chaseSteps(depth, os);
    const double wet = static_cast<double>(param[kDryWet]);
    const double dry = 1.0 - wet;
    // The level compared against starts every call at 0.
    double level = 0.0;

    // The whole frame loop in the AVX forms where the processor has them.
    inWideLanesWherePresent(
        [&]
        {
            dynamics::processFrames<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](double& sampleL, double& sampleR)
                {
                    const dynamics::ChaseDrive d = dynamics::chaseDrive(sampleL, sampleR, depth);
                    dynamics::chaseFirst(chase1, d.peak, level, steps);
                    dynamics::chaseNext(chase2, chase1, os, steps);
                    dynamics::chaseNext(chase3, chase2, os, steps);
                    dynamics::chaseLast(chase4, chase3, os);
                    level = std::max(std::max(chase4, chase3), std::max(chase2, chase1));
                    sampleL = dynamics::chaseMix(sampleL, d.left * level * depth, wet, dry);
                    sampleR = dynamics::chaseMix(sampleR, d.right * level * depth, wet, dry);
                },
                kSilencingFrame);
        });
}

template void Prialusk::processSamples<float>(float**, float**, int32);
template void Prialusk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Prialusk
