/*
 * Adds filtered noise to each sample and rounds down to a 24-bit step, with a separate seed and
 * noise history per channel that last between blocks.
 */
#include "BranatJeing.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::BranatJeing
{
TAVIR_REGISTER_EFFECT(BranatJeing, dithers::kDithersCategory, 167, true,
                      "BranatJeing is like JeingZiadriang but more so.", "2022-11-21", {})

template <typename T> void BranatJeing::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const double noiseL = dithers::nineTapNoise(ditherSeedL, noiseHistoryL);
            const double noiseR = dithers::nineTapNoise(ditherSeedR, noiseHistoryR);
            // The noise has to go in before the floor, where it can change the step chosen: 2.3
            // steps with noise of 0.8 become 3, without it 2.
            sampleL = std::floor(sampleL * dithers::kSteps24 + noiseL) * dithers::kStep24;
            sampleR = std::floor(sampleR * dithers::kSteps24 + noiseR) * dithers::kStep24;
        },
        kUnditheredFrame);
}

template void BranatJeing::processSamples<float>(float**, float**, int32);
template void BranatJeing::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::BranatJeing
