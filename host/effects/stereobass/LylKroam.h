// The side signal passes a one-pole low-pass and the mid stays as it is, so treble is
// drawn to the centre while the bass keeps its width.
#pragma once

#include "SideOnePoleCommon.h"

namespace taviromnivar::LylKroam
{
inline constexpr EffectParam kParams[] = {numberParam("Cutoff", " ", 0.0f)};

class LylKroam : public EffectFrame<LylKroam, kParams>
{
public:
    static constexpr const char* effectName = "LylKroam";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kCutoff,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    double sideFilter = 0.0;
};
} // namespace taviromnivar::LylKroam
