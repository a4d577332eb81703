// The sustaining reverb again, with a blend of the diffusers against the dry input on
// the way into the tank, a control of how much of the tank recirculates (none at 0),
// damping on all eight tank lines and a wider range of sizes.
#pragma once

#include "HapryskCommon.h"

namespace taviromnivar::Haprysk2
{
inline constexpr EffectParam kParams[] = {
    numberParam("Filter", "", 1.0f),  numberParam("Size", "", 0.5f),     numberParam("Damping", "", 0.0f),
    numberParam("Allpass", "", 1.0f), numberParam("Feedback", "", 1.0f), numberParam("Dry/Wet", "", 1.0f),
};

class Haprysk2 : public EffectFrame<Haprysk2, kParams>, protected haprysk::Network
{
public:
    static constexpr const char* effectName = "Haprysk2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kFilter,
        kSize,
        kDamping,
        kAllpass,
        kFeedback,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);
};
} // namespace taviromnivar::Haprysk2
