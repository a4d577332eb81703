// Two identical biquad sections in series inside the sine/arcsine wrap, for a steeper
// roll-off than one section; the resonance, applied twice, comes on more sharply.
#pragma once

#include "SineWrapCascade.h"

namespace taviromnivar::JesoultBranat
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

class JesoultBranat : public SineWrapCascade<JesoultBranat, kParams, 2>
{
public:
    static constexpr const char* effectName = "JesoultBranat";
};
} // namespace taviromnivar::JesoultBranat
