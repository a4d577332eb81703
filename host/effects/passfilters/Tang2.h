// A bass-cabinet-like resonant low-pass: eight level-and-trend stages.
#pragma once

#include "LevelTrendCommon.h"

namespace taviromnivar::Tang2
{
using namespace passfilters;

enum
{
    kFreq,
    kReso,
    kPoles,
    kOutput,
    kDryWet,
    kParamCount
};

// The 0..1 control reads as a count out of the cascade's 8 stages, so 0.5 shows 4 and a typed 4
// gives 0.5 back.
inline double polesDisplay(double v)
{
    return static_cast<double>(static_cast<float>(v * 8.0));
}
inline double polesFromText(double x)
{
    return x * 0.125;
}

inline constexpr EffectParam kParams[] = {
    numberParam("Freq", "", 1.0f),
    numberParam("Reso", "", 0.5f),
    numberParam("Poles", "", 1.0f, polesDisplay, polesFromText),
    numberParam("Output", "", 1.0f),
    numberParam("Dry/Wet", "", 1.0f),
};

class Tang2 : public LevelTrendCascade<Tang2, kParams, 8>
{
public:
    static constexpr const char* effectName = "Tang2";

    // The 0.12 offset keeps the factor above zero with the resonance at 0, where it is 0.0144
    // times alpha0; at 0.5 it is about 0.038 times.
    static double betaOf(double reso, double alpha0) { return std::pow(reso * 0.15 + 0.12, 2.0) * alpha0; }
    static StereoPair finish(StereoPair y) { return y; }
};
} // namespace taviromnivar::Tang2
