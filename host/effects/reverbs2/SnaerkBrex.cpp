#include "SnaerkBrex.h"

#include "host/TavirRegistry.h"

#include <type_traits>

namespace taviromnivar::SnaerkBrex
{
TAVIR_REGISTER_EFFECT(SnaerkBrex, reverbs2::kReverbCategory, 332, false,
                      "SnaerkBrex is a classic artificial reverb that expands reverb shape.", "2025-11-28",
                      {"Basic", "Recommended", "Latest"})

template <typename T> void SnaerkBrex::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // The double operation carries the wet part at half the float operation's level.
    const double wetFactor = std::is_same_v<T, double> ? 0.25 : 0.5;
    network.process(inputs, outputs, sampleFrames, param, sampleRate, ditherSeedL, ditherSeedR, wetFactor);
}

template void SnaerkBrex::processSamples<float>(float**, float**, int32);
template void SnaerkBrex::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::SnaerkBrex
