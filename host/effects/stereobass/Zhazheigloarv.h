// A high-pass on the side (difference) signal only: the bass stays centred while the
// mid passes untouched.
#pragma once

#include "SlopedHighPassCommon.h"

namespace taviromnivar::Zhazheigloarv
{
inline constexpr EffectParam kParams[] = {numberParam("Cutoff", "", 0.5f), numberParam("Slope", "", 0.5f)};

class Zhazheigloarv : public EffectFrame<Zhazheigloarv, kParams>
{
public:
    static constexpr const char* effectName = "Zhazheigloarv";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kCutoff,
        kSlope,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    stereobass::SlopedHighPassStates sideStates;
    bool flip = true;
};
} // namespace taviromnivar::Zhazheigloarv
