// The cycled one-pole pairs with coefficients that follow the input sample as "NonLin"
// sets, and a make-up gain on the wet signal.
#pragma once

#include "CycledPairsCommon.h"

namespace taviromnivar::Gaegrobialm2
{
using namespace passfilters;

enum
{
    kLowpass,
    kHighpass,
    kNonLin,
    kDryWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Lowpass", "", 1.0f),
    numberParam("Highpass", "", 0.0f),
    numberParam("NonLin", "", 0.0f),
    numberParam("Dry/Wet", "", 1.0f),
};

class Gaegrobialm2 : public CycledPairs<Gaegrobialm2, kParams>
{
public:
    static constexpr const char* effectName = "Gaegrobialm2";
    static constexpr bool kLevelDependent = true;
};
} // namespace taviromnivar::Gaegrobialm2
