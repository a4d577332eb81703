// Hidden noise for texture: one texture voice per channel, mixed in by the dry/wet.
#pragma once

#include "TextureVoice.h"

namespace taviromnivar::Vroskabek
{
inline constexpr EffectParam kParams[] = {
    numberParam("Bright", "", 0.5f),
    numberParam("Punchy", "", 0.5f),
    numberParam("Dry/Wet", "", 0.5f),
};

class Vroskabek : public EffectFrame<Vroskabek, kParams>
{
public:
    static constexpr const char* effectName = "Vroskabek";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kBright,
        kPunchy,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    dithers::TextureVoice voiceA;
    dithers::TextureVoice voiceB;
};
} // namespace taviromnivar::Vroskabek
