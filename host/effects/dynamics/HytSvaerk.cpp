#include "HytSvaerk.h"

#include "host/TavirRegistry.h"

#include <cmath>
#include <type_traits>

namespace taviromnivar::HytSvaerk
{
TAVIR_REGISTER_EFFECT(HytSvaerk, dynamics::kDynamicsCategory, 192, true,
                      "HytSvaerk is a more organic variation on Blaglilt (a compressor)", "2022-11-21", {})

dynamics::NoiseCounters HytSvaerk::doubleCounters;
dynamics::NoiseCounters HytSvaerk::floatCounters;

template <typename T> void HytSvaerk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double t = 1.001 - (1.0 - std::pow(1.0 - static_cast<double>(param[kIntensty]), 3));
    const double u = std::sqrt(1.0 / t);
    const double makeup = std::sqrt((std::sqrt(u) + u) * 0.5);
    const double r = std::pow(1.15 - static_cast<double>(param[kSpeed]), 5) * 32768.0 /
                     (static_cast<double>(sampleRate) * 4.5351473922902495e-05);
    const double f = std::sqrt(r);
    const double g0 = std::sqrt(makeup) * static_cast<double>(param[kOutput]);
    const double wet = static_cast<double>(param[kDryWet]);
    dynamics::BlockNoise noise(std::is_same_v<T, float> ? floatCounters : doubleCounters);

    // The noise floor takes the place of the guard; the seeds only feed the dither.
    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            sampleL = noise.onLeft(sampleL);
            sampleR = noise.onRight(sampleR);
            const double dryL = sampleL;
            const double dryR = sampleR;
            const double sL =
                std::fabs(sampleL) > std::fabs(previousL) ? previousL * previousL : sampleL * sampleL;
            previousL = sampleL;
            sampleL *= makeup;
            const double sR =
                std::fabs(sampleR) > std::fabs(previousR) ? previousR * previousR : sampleR * sampleR;
            previousR = sampleR;
            sampleR *= makeup;
            const double vL = dynamics::gainComputerStep(useSetA ? setAL : setBL, sL, t, r, f);
            const double vR = dynamics::gainComputerStep(useSetA ? setAR : setBR, sR, t, r, f);
            sampleL = (vL * vL + vL) * 0.5 * sampleL;
            sampleR = (vR * vR + vR) * 0.5 * sampleR;
            useSetA = !useSetA;
            if (g0 < 1.0)
            {
                sampleL *= g0;
                sampleR *= g0;
            }
            if (wet < 1.0)
            {
                sampleL = (1.0 - wet) * dryL + sampleL * wet;
                sampleR = (1.0 - wet) * dryR + sampleR * wet;
            }
        },
        kUnguardedSilencingFrame);
}

template void HytSvaerk::processSamples<float>(float**, float**, int32);
template void HytSvaerk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::HytSvaerk
