// A mastering high-pass set by ear: a first-order high-pass at "Cutoff" that "Slope"
// steepens by taking away, one after another, up to six further chained low-passes.
#pragma once

#include "SlopedHighPassCommon.h"

namespace taviromnivar::Piadroashyk
{
inline constexpr EffectParam kParams[] = {numberParam("Cutoff", " ", 0.5f), numberParam("Slope", " ", 0.5f)};

class Piadroashyk : public EffectFrame<Piadroashyk, kParams>
{
public:
    static constexpr const char* effectName = "Piadroashyk";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kCutoff,
        kSlope,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    stereobass::SlopedHighPassStates statesL;
    stereobass::SlopedHighPassStates statesR;
    bool flip = true;
};
} // namespace taviromnivar::Piadroashyk
