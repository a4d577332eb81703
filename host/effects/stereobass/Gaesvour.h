// The side signal loses what a one-pole low-pass of it holds and the mid stays as it
// is, so the bass becomes mono while the treble keeps its width.
#pragma once

#include "SideOnePoleCommon.h"

namespace taviromnivar::Gaesvour
{
inline constexpr EffectParam kParams[] = {numberParam("Cutoff", " ", 0.0f)};

class Gaesvour : public EffectFrame<Gaesvour, kParams>
{
public:
    static constexpr const char* effectName = "Gaesvour";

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
} // namespace taviromnivar::Gaesvour
