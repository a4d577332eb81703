#include "Svaelt.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Svaelt
{
TAVIR_REGISTER_EFFECT(Svaelt, subtlety::kSubtletyCategory, 414, true,
                      "Svaelt is classic Tavirro subtle analog modeling.", "2022-11-21", {})

template <typename T> void Svaelt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const subtlety::IntegratorBlock block(overallScale(sampleRate), kIntegrator);
    subtlety::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                               [&](double& sampleL, double& sampleR)
                               {
                                   sampleL = stage[0].run(sampleL, sampleL * sampleL, block);
                                   sampleR = stage[1].run(sampleR, sampleR * sampleR, block);
                               });
}

template void Svaelt::processSamples<float>(float**, float**, int32);
template void Svaelt::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Svaelt
