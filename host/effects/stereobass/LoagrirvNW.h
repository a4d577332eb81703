// An aggressive widener: the side is lifted through a number of sine-law gain stages
// and a thickening stage, then loses its low end through a level-dependent one-pole
// high-pass; the mid may be squashed by its own sine saturator.
#pragma once

#include "StereoBassFrame.h"

namespace taviromnivar::LoagrirvNW
{
inline constexpr EffectParam kParams[] = {numberParam("Wide", "", 0.0f), numberParam("MonoBs", "", 0.0f),
                                          numberParam("CSquish", "", 0.0f)};

class LoagrirvNW : public EffectFrame<LoagrirvNW, kParams>
{
public:
    static constexpr const char* effectName = "LoagrirvNW";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kWide,
        kMonoBs,
        kCSquish,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    double sideLowState = 0.0;
};
} // namespace taviromnivar::LoagrirvNW
