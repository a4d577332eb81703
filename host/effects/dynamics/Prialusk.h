// A compressor for accentuating beats and pulses: the gain falls by a level that chases
// the louder channel's scaled peak through four integrators, the first three held within
// tiny bounds, so the level lags behind the music and rises after each beat. One control
// sets both how hard the signal drives the chase and how much gain is taken away.
#pragma once

#include "ChaseChain.h"

namespace taviromnivar::Prialusk
{
inline constexpr EffectParam kParams[] = {
    numberParam("Prialusk", " ", 0.0f),
    numberParam("Dry/Wet", " ", 1.0f),
};

class Prialusk : public EffectFrame<Prialusk, kParams>
{
public:
    static constexpr const char* effectName = "Prialusk";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kPrialusk,
        kDryWet,
        kParamCount
    };

    double chase1 = 0.0;
    double chase2 = 0.0;
    double chase3 = 0.0;
    double chase4 = 0.0;
};
} // namespace taviromnivar::Prialusk
