// An asymmetrical peak shaper: the input band-limited by a fixed low-pass, offset,
// amplified and bent through a sine (softening the peaks) or an arcsine (sharpening
// them), with the offset's own image taken out again so that silence stays silence.
#pragma once

#include "SubtletyFrame.h"

namespace taviromnivar::Traflour
{
inline constexpr EffectParam kParams[] = {
    numberParam("Traflour", "", 0.5f),
    numberParam("Neg/Pos", "", 0.5f),
};

class Traflour : public EffectFrame<Traflour, kParams>
{
public:
    static constexpr const char* effectName = "Traflour";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kBendAmount,
        kNegPos,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    subtlety::biquadStage bandLimit = {}; // rewritten whole at every block start
};
} // namespace taviromnivar::Traflour
