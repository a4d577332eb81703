#include "Svaelt.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::Svaelt
{
TAVIR_REGISTER_EFFECT(Svaelt, subtlety::kSubtletyCategory, 414, true,
                      "Svaelt is classic Tavirro subtle analog modeling.", "2022-11-21", {})

template <typename T> void Svaelt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const subtlety::IntegratorBlock block(overallScale(sampleRate), kIntegrator);
    // Both channels side by side, one in each lane of a register pair, read, guarded and
    // dithered as a pair in the AVX forms where the processor has them.
    subtlety::PairedIntegrator paired(stage);
    processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                    [&](StereoPair& frame)
                                    { frame = paired.run(frame, frame * frame, block); });
    paired.storeTo(stage);
}

template void Svaelt::processSamples<float>(float**, float**, int32);
template void Svaelt::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Svaelt
