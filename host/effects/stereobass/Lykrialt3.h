// The band-filtered stereo processor without the sine and arcsine wrap, with the mid
// and side balance, and with "Nonlin", a level-dependent gain in every band.
#pragma once

#include "LykrialtCommon.h"

namespace taviromnivar::Lykrialt3
{
inline constexpr EffectParam kParams[] = {numberParam("Center", "", 0.5f), numberParam("Space", "", 0.5f),
                                          numberParam("Level", "", 1.0f),  numberParam("Q", "", 0.5f),
                                          numberParam("Nonlin", "", 0.5f), numberParam("Dry/Wet", "", 1.0f)};

class Lykrialt3 : public EffectFrame<Lykrialt3, kParams>
{
public:
    static constexpr const char* effectName = "Lykrialt3";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kCenter,
        kSpace,
        kLevel,
        kQ,
        kNonlin,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    stereobass::LykrialtBands bands;
};
} // namespace taviromnivar::Lykrialt3
