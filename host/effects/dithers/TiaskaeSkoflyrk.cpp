/*
 * Turns the ten controls into signed weights once per block, then adds a weighted sum of each
 * channel's recent random values to the scaled sample and floors it to the 24-bit grid. Both
 * channels share the weights but draw from their own seeds.
 */
#include "TiaskaeSkoflyrk.h"

#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

#include <array>
#include <cmath>

namespace taviromnivar::TiaskaeSkoflyrk
{
TAVIR_REGISTER_EFFECT(TiaskaeSkoflyrk, dithers::kDithersCategory, 169, true,
                      "TiaskaeSkoflyrk is a dither-making toolkit.", "2022-11-21", {})

template <typename T> void TiaskaeSkoflyrk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // Maps 0..1 to -1..+1: 0.75 weighs its tap by +0.5, and 0.5 silences it.
    for (int k = 0; k < kTaps; ++k) coefficients[k] = static_cast<double>(param[k] + param[k] - 1.0f);

    // Both channels side by side, one lane each, their histories held in pairs across the
    // block: lane by lane the same products and sums in the same order.
    std::array<StereoPair, kTaps> history;
    std::array<StereoPair, kTaps> weight;
    for (int k = 0; k < kTaps; ++k)
    {
        history[k] = pairOf(noiseHistoryL[k], noiseHistoryR[k]);
        weight[k] = splat<StereoPair>(coefficients[k]);
    }
    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            // Shifts from the oldest slot down; going upward would copy the newest value into
            // every slot.
            for (int k = kTaps - 1; k >= 1; --k) history[k] = history[k - 1];
            history[0] = pairOf(dithers::fraction(ditherSeedL), dithers::fraction(ditherSeedR));
            StereoPair noise = weight[0] * history[0];
            for (int k = 1; k < kTaps; ++k) noise += weight[k] * history[k];
            // The floor goes towards minus infinity: 2.3 steps plus 0.9 of noise lands on 3, while
            // -0.2 without noise lands on -1.
            const StereoPair y =
                pairFloor(pairOf(sampleL, sampleR) * dithers::kSteps24 + noise) * dithers::kStep24;
            sampleL = y[0];
            sampleR = y[1];
        },
        kUnditheredFrame);
    // Saves the histories so that the next block continues the same noise sequence.
    for (int k = 0; k < kTaps; ++k)
    {
        noiseHistoryL[k] = history[k][0];
        noiseHistoryR[k] = history[k][1];
    }
}

template void TiaskaeSkoflyrk::processSamples<float>(float**, float**, int32);
template void TiaskaeSkoflyrk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::TiaskaeSkoflyrk
