// Compresses only the part of the sound that changes fast: the input is boosted, each
// boosted sample compared with the one a short, adjustable number of samples back, and
// both channels lowered together by one factor that falls where those differences are
// large.
#pragma once

#include "DynamicsFrame.h"

namespace taviromnivar::Gleiblifoalt
{
inline constexpr EffectParam kParams[] = {
    numberParam("Compr", "", 0.0f),
    numberParam("Sharp", "", 0.5f),
    numberParam("Dry/Wet", "", 1.0f),
};

class Gleiblifoalt : public EffectFrame<Gleiblifoalt, kParams>
{
public:
    static constexpr const char* effectName = "Gleiblifoalt";
    // Positions run 128 down to 0: the ring holds this sample and the 128 before it.
    static constexpr int32 kTopPosition = 128;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kCompr,
        kSharp,
        kDryWet,
        kParamCount
    };

    // The shared gain factor, 0 to 1.
    double comprFactor = 1.0;
    double sharpRingL[kTopPosition + 1] = {};
    double sharpRingR[kTopPosition + 1] = {};
    int32 sharpPos = 0;
};
} // namespace taviromnivar::Gleiblifoalt
