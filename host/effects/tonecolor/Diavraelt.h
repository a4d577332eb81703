// A colour adder with its own tone kernel and a raised input gain.
#pragma once

#include "ColourAdder.h"

namespace taviromnivar::Diavraelt
{
using namespace tonecolor;

inline constexpr auto kParams = colourAdderParams(0.7f);

class Diavraelt : public ColourAdder<Diavraelt, kParams>
{
public:
    static constexpr const char* effectName = "Diavraelt";
    static constexpr ColourAdderVoice voice{1.0, 0.1935, false, false, 0.031, &kDiavraeltKernel};
};
} // namespace taviromnivar::Diavraelt
