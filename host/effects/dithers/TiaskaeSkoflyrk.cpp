#include "TiaskaeSkoflyrk.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::TiaskaeSkoflyrk
{
TAVIR_REGISTER_EFFECT(TiaskaeSkoflyrk, dithers::kDithersCategory, 169, true,
                      "TiaskaeSkoflyrk is a dither-making toolkit.", "2022-11-21", {})

template <typename T> void TiaskaeSkoflyrk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    for (int k = 0; k < kTaps; ++k) coefficients[k] = static_cast<double>(param[k] + param[k] - 1.0f);

    const auto channel = [&](double* history, uint32 seed, double x)
    {
        for (int k = kTaps - 1; k >= 1; --k) history[k] = history[k - 1];
        history[0] = dithers::fraction(seed);
        double noise = coefficients[0] * history[0];
        for (int k = 1; k < kTaps; ++k) noise += coefficients[k] * history[k];
        return std::floor(x * dithers::kSteps24 + noise) * dithers::kStep24;
    };
    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            sampleL = channel(noiseHistoryL, ditherSeedL, sampleL);
            sampleR = channel(noiseHistoryR, ditherSeedR, sampleR);
        },
        kUnditheredFrame);
}

template void TiaskaeSkoflyrk::processSamples<float>(float**, float**, int32);
template void TiaskaeSkoflyrk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::TiaskaeSkoflyrk
