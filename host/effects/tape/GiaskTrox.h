// A stateless tape saturator: each sample driven up to ten times, limited, shaped by an
// odd eleventh-order curve, scaled by the output level and blended with the dry signal.
#pragma once

#include "host/effects/shared/TapeFrame.h"

namespace taviromnivar::GiaskTrox
{
inline constexpr EffectParam kParams[] = {numberParam("Input", "", 0.1f), numberParam("Output", "", 1.0f),
                                          numberParam("Dry/Wet", "", 1.0f)};

class GiaskTrox : public EffectFrame<GiaskTrox, kParams>
{
public:
    static constexpr const char* effectName = "GiaskTrox";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kInput,
        kOutput,
        kDryWet,
        kParamCount
    };
};
} // namespace taviromnivar::GiaskTrox
