/*
 * Passes each sample to a shared noise step and blends what it returns with the input. Each
 * channel lends its own shape, noise value and seed by reference, so the state runs on from sample
 * to sample and from block to block.
 */
#include "Treidwaevaerk.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::Treidwaevaerk
{
TAVIR_REGISTER_EFFECT(Treidwaevaerk, dithers::kNoiseCategory, 323, true,
                      "Treidwaevaerk replaces the sound with raw noise sculpted to match its dynamics.",
                      "2022-11-21", {"Latest"})

template <typename T> void Treidwaevaerk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // The fifth power keeps most of the control's travel nearly dry: 0.5 gives only 0.03125 wet.
    const double wet = std::pow(static_cast<double>(param[kDryWet]), 5.0);

    const auto channel = [&](double x, double& lastShape, double& lastNoise, uint32& seed)
    {
        double out = dithers::outlineNoiseStep(x, lastShape, lastNoise, seed);
        // x is still the untouched input here, as the noise step's result went into a separate
        // variable.
        if (wet != 1.0) out = (1.0 - wet) * x + out * wet;
        return out;
    };
    // The noise takes the first step of each seed; the frame takes the second one.
    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& sampleL, double& sampleR)
                     {
                         sampleL = channel(sampleL, lastShapeL, lastNoiseL, ditherSeedL);
                         sampleR = channel(sampleR, lastShapeR, lastNoiseR, ditherSeedR);
                     });
}

template void Treidwaevaerk::processSamples<float>(float**, float**, int32);
template void Treidwaevaerk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Treidwaevaerk
