/*
 * Adds the output of one texture voice per channel to the dry signal. Both voices read the same
 * settings, worked out once per block, while each keeps its own walk and lag between blocks.
 */
#include "Vroskabek.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::Vroskabek
{
TAVIR_REGISTER_EFFECT(Vroskabek, dithers::kNoiseCategory, 318, true,
                      "Vroskabek is a hidden-noise plugin for adding sonic texture to things.", "2022-11-21",
                      {"Latest"})

template <typename T> void Vroskabek::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // The wet share is the control's fifth power, so Dry/Wet at 0.5 mixes 0.03125 of texture with
    // 0.96875 of input.
    const dithers::TextureSettings s =
        dithers::textureSettings(param[kBright], param[kPunchy], param[kDryWet], sampleRate);
    inWideLanesWherePresent(
        [&]
        {
            processFrames<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](double& sampleL, double& sampleR)
                {
                    sampleL = s.dry * sampleL + voiceA.run(sampleL, ditherSeedL, s) * s.wet;
                    sampleR = s.dry * sampleR + voiceB.run(sampleR, ditherSeedR, s) * s.wet;
                },
                kSilencingFrame);
        });
}

template void Vroskabek::processSamples<float>(float**, float**, int32);
template void Vroskabek::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Vroskabek
