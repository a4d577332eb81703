// An output clipping stage: a steep input drive, a highpass against DC, a lowpass
// section, a clamp with a fifth-power bend, a second lowpass section and the output
// level.
#pragma once

#include "host/effects/shared/FilteredStageCommon.h"
#include "SaturationFrame.h"

namespace taviromnivar::LKoryltPletein
{
inline constexpr EffectParam kParams[] = {
    numberParam("Input", "", 0.1f),
    numberParam("Output", "", 1.0f),
};

class LKoryltPletein : public EffectFrame<LKoryltPletein, kParams>
{
public:
    static constexpr const char* effectName = "LKoryltPletein";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kInput,
        kOutput,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    BiquadStageDF1 preFilter;
    BiquadStageDF1 postFilter;
    double highpassState[2] = {};
};
} // namespace taviromnivar::LKoryltPletein
