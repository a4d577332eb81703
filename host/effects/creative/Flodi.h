// Brilliance from the top band: each channel's band around 8 to 15 kHz is amplified and
// bent twice through a sine-based odd law, the result taken from the full signal, which
// is finally held within +-1.
#pragma once

#include "CreativeFrame.h"

namespace taviromnivar::Flodi
{
inline constexpr EffectParam kParams[] = {numberParam("Freq", "", 0.6f), numberParam("Excite", "", 0.0f)};

class Flodi : public EffectFrame<Flodi, kParams>
{
public:
    static constexpr const char* effectName = "Flodi";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kFreq,
        kExcite,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    creative::BiquadStage biquadStage;
};
} // namespace taviromnivar::Flodi
