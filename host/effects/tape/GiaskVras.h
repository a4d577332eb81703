// The bias control of a tape machine on its own: nine slew-limiting stages per channel,
// their limits spaced by the golden ratio. Overbias narrows the limits (down to none at
// the top), underbias keeps them wide and lets each stage pull a sample towards the
// previous one when the two are close.
#pragma once

#include "BiasStages.h"
#include "host/effects/shared/TapeFrame.h"

namespace taviromnivar::GiaskVras
{
inline constexpr EffectParam kParams[] = {numberParam("Bias", "", 0.5f)};

class GiaskVras : public EffectFrame<GiaskVras, kParams>
{
public:
    static constexpr const char* effectName = "GiaskVras";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);
    template <typename T> void runBlock(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kBias,
        kParamCount
    };

    // Nine stages of three values: the left and right previous outputs times 0.975,
    // then the stage's limit.
    double slewStages[tape::kBiasStageCount * 3] = {};
};
} // namespace taviromnivar::GiaskVras
