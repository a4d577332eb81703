// A gate that closes by turning each channel into an ever darker one-pole low-pass; any
// sample-to-sample step above the threshold opens it fully, and a floor keeps it from
// closing completely.
#pragma once

#include "DynamicsFrame.h"

namespace taviromnivar::BolVrork
{
inline constexpr EffectParam kParams[] = {
    numberParam("Thresh", "", 0.5f),
    numberParam("Darken", "", 0.5f),
    numberParam("Silence", "", 0.0f),
};

class BolVrork : public EffectFrame<BolVrork, kParams>
{
public:
    static constexpr const char* effectName = "BolVrork";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kThresh,
        kDarken,
        kSilence,
        kParamCount
    };

    double softLastL = 0.0;
    double softLastR = 0.0;
    double openness = 1.1;
};
} // namespace taviromnivar::BolVrork
