// The band-filtered stereo processor with an explicit mid and side balance that can
// widen the side further, the side term saturating through a sine.
#pragma once

#include "LykrialtCommon.h"

namespace taviromnivar::Lykrialt2
{
inline constexpr EffectParam kParams[] = {numberParam("Center", "", 0.5f), numberParam("Space", "", 0.5f),
                                          numberParam("Level", "", 1.0f), numberParam("Q", "", 0.5f),
                                          numberParam("Dry/Wet", "", 1.0f)};

class Lykrialt2 : public EffectFrame<Lykrialt2, kParams>
{
public:
    static constexpr const char* effectName = "Lykrialt2";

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
} // namespace taviromnivar::Lykrialt2
