// A colour adder with its own tone kernel, a raised input gain and a firmer clipper.
#pragma once

#include "ColourAdder.h"

namespace taviromnivar::Skoudwalm
{
using namespace tonecolor;

inline constexpr auto kParams = colourAdderParams(0.74f);

class Skoudwalm : public ColourAdder<Skoudwalm, kParams>
{
public:
    static constexpr const char* effectName = "Skoudwalm";
    static constexpr ColourAdderVoice voice{1.0, 0.1935, false, false, 0.042, &kSkoudwalmKernel};
};
} // namespace taviromnivar::Skoudwalm
