// An input stage between two fixed lowpass sections: a highpass against DC, an input
// trim, the first lowpass, a clamp with a gentle fifth-power bend, the second lowpass,
// a very low highpass and an output pad.
#pragma once

#include "host/effects/shared/FilteredStageCommon.h"
#include "SaturationFrame.h"

namespace taviromnivar::Geidrouk
{
inline constexpr EffectParam kParams[] = {
    numberParam("In Trim", "", 0.1f),
    numberParam("Out Pad", "", 1.0f),
};

class Geidrouk : public EffectFrame<Geidrouk, kParams>
{
public:
    static constexpr const char* effectName = "Geidrouk";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kInTrim,
        kOutPad,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    // Per channel: the input highpass and the output highpass memories.
    double highpassIn[2] = {};
    double highpassOut[2] = {};
    BiquadStageDF1 preFilter;
    BiquadStageDF1 postFilter;
};
} // namespace taviromnivar::Geidrouk
