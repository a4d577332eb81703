// Three identical biquad sections in series inside the sine/arcsine wrap, for a steeper
// roll-off than one section; the resonance, applied three times, comes on more sharply.
#pragma once

#include "SineWrapCascade.h"

namespace taviromnivar::JesoultKoumuzz
{
using namespace passfilters;

enum
{
    kType,
    kFreq,
    kQ,
    kInvWet,
    kParamCount
};

inline constexpr auto kParams = standardControls(1.0f, 0.5f, 0.5f, 1.0f);

class JesoultKoumuzz : public SineWrapCascade<JesoultKoumuzz, kParams, 3>
{
public:
    static constexpr const char* effectName = "JesoultKoumuzz";
};
} // namespace taviromnivar::JesoultKoumuzz
