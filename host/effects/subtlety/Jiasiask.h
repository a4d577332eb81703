// Puts the guts back into heavily limited audio: each sample pulled toward or pushed
// away from zero by a sine of its own magnitude, weighted by the square of that
// magnitude so that quiet material is almost untouched; then a level and a mix.
#pragma once

#include "SubtletyFrame.h"

namespace taviromnivar::Jiasiask
{
inline constexpr EffectParam kParams[] = {
    numberParam("Jiasiask", "", 0.5f),
    numberParam("Output", "", 1.0f),
    numberParam("Dry/Wet", "", 1.0f),
};

class Jiasiask : public EffectFrame<Jiasiask, kParams>
{
public:
    static constexpr const char* effectName = "Jiasiask";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kPullDepth,
        kOutputLevel,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);
};
} // namespace taviromnivar::Jiasiask
