#include "Svaelt.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Svaelt
{
TAVIR_REGISTER_EFFECT(Svaelt, subtlety::kSubtletyCategory, 414, true,
                      "Svaelt is classic Tavirro subtle analog modeling.", "2022-11-21", {})

template <typename T> void Svaelt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const subtlety::IntegratorBlock block(overallScale(sampleRate), kIntegrator);
    // Both channels side by side, one in each lane of a register pair.
    subtlety::PairedIntegrator paired(stage);
    subtlety::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                               [&](double& sampleL, double& sampleR)
                               {
                                   const StereoPair x = pairOf(sampleL, sampleR);
                                   const StereoPair y = paired.run(x, x * x, block);
                                   sampleL = y[0];
                                   sampleR = y[1];
                               });
    paired.storeTo(stage);
}

template void Svaelt::processSamples<float>(float**, float**, int32);
template void Svaelt::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Svaelt
