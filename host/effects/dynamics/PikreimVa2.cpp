#include "PikreimVa2.h"

#include "host/TavirRegistry.h"

#include <cmath>
#include <type_traits>

namespace taviromnivar::PikreimVa2
{
TAVIR_REGISTER_EFFECT(PikreimVa2, dynamics::kDynamicsCategory, 193, true,
                      "PikreimVa2 is improved PikreimVa with an output control and sound upgrades.",
                      "2022-11-21", {"Latest"})

dynamics::NoiseCounters PikreimVa2::doubleCounters;
dynamics::NoiseCounters PikreimVa2::floatCounters;

template <typename T> void PikreimVa2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double os = overallScale(sampleRate);
    const double compress = static_cast<double>(param[kCompress]);
    const double compressGain = std::pow(10.0, compress * 14.0 / 20.0);
    const double outputDivisor = (compressGain - 1.0) / 1.5 + 1.0;
    const double rateBase = (compress / 135.0) * 0.012;
    const double outputMultiplier = static_cast<double>(param[kOutput]) * 2.0;
    const double wet = static_cast<double>(param[kDryWet]);
    dynamics::BlockNoise noise(std::is_same_v<T, float> ? floatCounters : doubleCounters);

    // The noise floor takes the place of the guard; the seeds only feed the dither.
    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            sampleL = noise.onLeft(sampleL);
            sampleR = noise.onRight(sampleR);
            const int set = useSetA ? 0 : 1;
            const double kL = rateBase / (std::fabs(priorOutputL) + 1.0) / os;
            const double kR = rateBase / (std::fabs(priorOutputR) + 1.0) / os;
            double resultL =
                dynamics::halfWaveCell(sampleL * compressGain, kL, controlPairL[set], targetL, outputDivisor);
            double resultR =
                dynamics::halfWaveCell(sampleR * compressGain, kR, controlPairR[set], targetR, outputDivisor);
            if (outputMultiplier != 1.0)
            {
                resultL *= outputMultiplier;
                resultR *= outputMultiplier;
            }
            if (wet != 1.0)
            {
                sampleL = (1.0 - wet) * sampleL + resultL * wet;
                sampleR = (1.0 - wet) * sampleR + resultR * wet;
            }
            else
            {
                sampleL = resultL;
                sampleR = resultR;
            }
            useSetA = !useSetA;
            priorOutputL = sampleL;
            priorOutputR = sampleR;
        },
        kUnguardedSilencingFrame);
}

template void PikreimVa2::processSamples<float>(float**, float**, int32);
template void PikreimVa2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PikreimVa2
