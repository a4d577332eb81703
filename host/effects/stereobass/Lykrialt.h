// A psychoacoustic stereo processor: fixed presence-range band-passes on the mid, the
// side and each channel's share of the side are added back with fixed signs, scaled by
// "Center" and "Space", inside a sine and arcsine wrap.
#pragma once

#include "LykrialtCommon.h"

namespace taviromnivar::Lykrialt
{
inline constexpr EffectParam kParams[] = {numberParam("Center", "", 0.0f), numberParam("Space", "", 0.0f),
                                          numberParam("Level", "", 1.0f), numberParam("Q", "", 0.5f),
                                          numberParam("Dry/Wet", "", 1.0f)};

class Lykrialt : public EffectFrame<Lykrialt, kParams>
{
public:
    static constexpr const char* effectName = "Lykrialt";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kCenter,
        kSpace,
        kLevel,
        kQ,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    stereobass::LykrialtBands bands;
};
} // namespace taviromnivar::Lykrialt
