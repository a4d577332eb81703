/*
 * Hands each block whole to the shared driven integrator held in stages, together with this
 * effect's own envelope and integrator constants.
 */
#include "FlaepyndSvaelt.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::FlaepyndSvaelt
{
TAVIR_REGISTER_EFFECT(FlaepyndSvaelt, subtlety::kSubtletyCategory, 415, true,
                      "FlaepyndSvaelt is more of a transistory, rock desk analog modeling.", "2022-11-21", {})

template <typename T> void FlaepyndSvaelt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    stages.process<T>(inputs, outputs, sampleFrames, sampleRate, ditherSeedL, ditherSeedR, kEnvelope,
                      kIntegrator);
}

// The template's body is visible only here, so other files link against these two instantiations.
template void FlaepyndSvaelt::processSamples<float>(float**, float**, int32);
template void FlaepyndSvaelt::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::FlaepyndSvaelt
