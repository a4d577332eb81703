/*
 * Passes each block, with the sample rate and both dither seeds, to the shared processing in
 * stages; this effect contributes its envelope and integrator constants.
 */
#include "MialtSvaelt.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::MialtSvaelt
{
TAVIR_REGISTER_EFFECT(MialtSvaelt, subtlety::kSubtletyCategory, 416, true,
                      "MialtSvaelt is a tube recording console type tone coloring.", "2022-11-21", {})

template <typename T> void MialtSvaelt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    stages.process<T>(inputs, outputs, sampleFrames, sampleRate, ditherSeedL, ditherSeedR, kEnvelope,
                      kIntegrator);
}

// Callers see no template body, so the float and double versions are generated here.
template void MialtSvaelt::processSamples<float>(float**, float**, int32);
template void MialtSvaelt::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::MialtSvaelt
