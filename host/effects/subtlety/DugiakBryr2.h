// Warmth with a control for each half of the waveform: a fixed low-pass at 25 kHz (or
// just below the top of the band at low rates), then the positive and the negative
// half bent through a quarter-sine curve by their own amounts.
#pragma once

#include "DugiakBryrCommon.h"

namespace taviromnivar::DugiakBryr2
{
inline constexpr EffectParam kParams[] = {
    numberParam("Dry/Pos", "", 0.0f),
    numberParam("Dry/Neg", "", 0.0f),
};

class DugiakBryr2 : public EffectFrame<DugiakBryr2, kParams>
{
public:
    static constexpr const char* effectName = "DugiakBryr2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kDryPos,
        kDryNeg,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    subtlety::biquadStage bandLimit = {}; // rewritten whole at every block start
};
} // namespace taviromnivar::DugiakBryr2
