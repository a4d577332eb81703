// Hidden noise for mid/side texture: one texture voice on the mid signal and one on the
// side signal, each with its own controls, decoded back to left and right.
#pragma once

#include "TextureVoice.h"

namespace taviromnivar::VroskabekBB
{
inline constexpr EffectParam kParams[] = {
    numberParam("BrightM", "", 0.5f), numberParam("PunchyM", "", 0.5f), numberParam("DryWetM", "", 0.5f),
    numberParam("BrightS", "", 0.5f), numberParam("PunchyS", "", 0.5f), numberParam("DryWetS", "", 0.5f),
};

class VroskabekBB : public EffectFrame<VroskabekBB, kParams>
{
public:
    static constexpr const char* effectName = "VroskabekBB";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kBrightM,
        kPunchyM,
        kDryWetM,
        kBrightS,
        kPunchyS,
        kDryWetS,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    dithers::TextureVoice voiceA;
    dithers::TextureVoice voiceB;
};
} // namespace taviromnivar::VroskabekBB
