// A bank of chained waveshaping passes of one kind: above the control's centre a blend
// toward a sine curve, below it a blend toward 1 − cos, at the centre nothing. The one
// control sets the number of passes and, by repeated signed squaring, their depth.
#pragma once

#include "SaturationFrame.h"

namespace taviromnivar::Dwelm
{
inline constexpr EffectParam kParams[] = {numberParam("Dwelm", "", 0.5f)};

class Dwelm : public EffectFrame<Dwelm, kParams>
{
public:
    static constexpr const char* effectName = "Dwelm";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kDwelm,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);
};
} // namespace taviromnivar::Dwelm
