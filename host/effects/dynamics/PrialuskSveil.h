// Surge and flow: a level that chases the louder channel's scaled peak through three
// integrators, the first two held within tiny bounds and the last one the level itself,
// takes gain away by the depth squared; the depth and the chase rate are set apart.
#pragma once

#include "ChaseChain.h"

namespace taviromnivar::PrialuskSveil
{
inline constexpr EffectParam kParams[] = {
    numberParam("PrialuskNode", " ", 0.5f),
    numberParam("PrialuskRate", " ", 0.3f),
    numberParam("Dry/Wet", " ", 1.0f),
};

class PrialuskSveil : public EffectFrame<PrialuskSveil, kParams>
{
public:
    static constexpr const char* effectName = "PrialuskSveil";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kPrialuskNode,
        kPrialuskRate,
        kDryWet,
        kParamCount
    };

    double chase1 = 0.0;
    double chase2 = 0.0;
    // The level, kept from call to call.
    double chase3 = 0.0;
};
} // namespace taviromnivar::PrialuskSveil
