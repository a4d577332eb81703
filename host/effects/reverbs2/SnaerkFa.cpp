/*
 * Registers the effect and hands each block whole to the bank network, together with the controls,
 * sample rate and dither seeds.
 */
#include "SnaerkFa.h"

#include "host/TavirRegistry.h"

#include <type_traits>

namespace taviromnivar::SnaerkFa
{
TAVIR_REGISTER_EFFECT(SnaerkFa, reverbs2::kReverbCategory, 333, false,
                      "SnaerkFa is a classic artificial reverb for being opaque and textured.", "2025-11-28",
                      {"Latest"})

template <typename T> void SnaerkFa::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // The wet factor is the same 0.5 for both sample types, so the reverb level does not depend on
    // T.
    network.process(inputs, outputs, sampleFrames, param, sampleRate, ditherSeedL, ditherSeedR, 0.5);
}

template void SnaerkFa::processSamples<float>(float**, float**, int32);
template void SnaerkFa::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::SnaerkFa
