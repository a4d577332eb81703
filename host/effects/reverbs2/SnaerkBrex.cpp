#include "SnaerkBrex.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::SnaerkBrex
{
TAVIR_REGISTER_EFFECT(SnaerkBrex, reverbs2::kReverbCategory, 332, false,
                      "SnaerkBrex is a classic artificial reverb that expands reverb shape.", "2025-11-28",
                      {"Basic", "Recommended", "Latest"})

template <typename T> void SnaerkBrex::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // Both operations carry the wet part at one level: a host that processes in 64 bits
    // must hear the same reverb as one in 32.
    const double wetFactor = 0.5;
    network.process(inputs, outputs, sampleFrames, param, sampleRate, ditherSeedL, ditherSeedR, wetFactor);
}

template void SnaerkBrex::processSamples<float>(float**, float**, int32);
template void SnaerkBrex::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::SnaerkBrex
