// A stereo reverb whose tail does not decay by itself: four parallel allpass diffusers
// feed eight recirculating tank lines per channel, coupled by a lossless matrix, so a
// sound rings on until damping or the level-dependent feedback gain takes energy out.
#pragma once

#include "HapryskCommon.h"

namespace taviromnivar::Haprysk
{
inline constexpr EffectParam kParams[] = {
    numberParam("Filter", "", 1.0f),
    numberParam("Damping", "", 0.0f),
    numberParam("Size", "", 0.5f),
    numberParam("Dry/Wet", "", 1.0f),
};

class Haprysk : public EffectFrame<Haprysk, kParams>, protected haprysk::Network
{
public:
    static constexpr const char* effectName = "Haprysk";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kFilter,
        kDamping,
        kSize,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);
};
} // namespace taviromnivar::Haprysk
