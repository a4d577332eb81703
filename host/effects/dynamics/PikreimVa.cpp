#include "PikreimVa.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::PikreimVa
{
TAVIR_REGISTER_EFFECT(PikreimVa, dynamics::kDynamicsCategory, 203, true,
                      "PikreimVa is my softest, smoothest compressor.", "2022-11-21", {})

template <typename T> void PikreimVa::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double compress = static_cast<double>(param[kCompress]);
    const double compressGain = std::pow(10.0, compress * 14.0 / 20.0);
    const double k = ((compress / 135.0) * 0.012) / overallScale(sampleRate);
    const double outputDivisor = (compressGain - 1.0) / 1.5 + 1.0;
    const double wet = static_cast<double>(param[kDryWet]);

    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const double resultL =
                dynamics::halfWaveCell(sampleL * compressGain, k, controlL, targetL, outputDivisor);
            const double resultR =
                dynamics::halfWaveCell(sampleR * compressGain, k, controlR, targetR, outputDivisor);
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
        },
        kSilencingFrame);
}

template void PikreimVa::processSamples<float>(float**, float**, int32);
template void PikreimVa::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PikreimVa
