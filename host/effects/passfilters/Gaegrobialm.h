// A low-pass/high-pass filter of interleaved one-pole pairs, cycled over six frames.
#pragma once

#include "CycledPairsCommon.h"

namespace taviromnivar::Gaegrobialm
{
using namespace passfilters;

enum
{
    kLowpass,
    kHighpass,
    kDryWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Lowpass", " ", 1.0f),
    numberParam("Highpass", " ", 0.0f),
    numberParam("Dry/Wet", " ", 1.0f),
};

class Gaegrobialm : public CycledPairs<Gaegrobialm, kParams>
{
public:
    static constexpr const char* effectName = "Gaegrobialm";
    static constexpr bool kLevelDependent = false;
};
} // namespace taviromnivar::Gaegrobialm
