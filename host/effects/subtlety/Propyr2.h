// Transformer overdrive: outside a 600 Hz band the signal is saturated through a sine
// after a slowly following hysteresis value is taken out, and the saturated part is
// low-passed just below the top of the audio band. "Cheapness" narrows the band and
// speeds up the hysteresis.
#pragma once

#include "PropyrCommon.h"
#include "host/effects/shared/HeldScale.h"

namespace taviromnivar::Propyr2
{
inline constexpr EffectParam kParams[] = {
    numberParam("Saturate", "", 0.0f),
    numberParam("Cheapness", "", 0.0f),
    numberParam("Dry/Wet", "", 1.0f),
};

class Propyr2 : public EffectFrame<Propyr2, kParams>
{
public:
    static constexpr const char* effectName = "Propyr2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kSaturate,
        kCheapness,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    subtlety::biquadStage bandFilter = {};
    subtlety::biquadStage highCutFilter = {};
    double hysteresis[2] = {}; // the slowly following value of each channel
    HeldScale driveScale;      // the drive (1 / dist) the low-pass and the hysteresis were written at
};
} // namespace taviromnivar::Propyr2
