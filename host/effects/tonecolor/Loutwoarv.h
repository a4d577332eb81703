// A colour adder with its own strongly coloured tone kernel and the deepest smear.
#pragma once

#include "ColourAdder.h"

namespace taviromnivar::Loutwoarv
{
using namespace tonecolor;

inline constexpr auto kParams = colourAdderParams(0.7f);

class Loutwoarv : public ColourAdder<Loutwoarv, kParams>
{
public:
    static constexpr const char* effectName = "Loutwoarv";
    static constexpr ColourAdderVoice voice{1.0, -0.216, false, false, 0.057, &kLoutwoarvKernel};
};
} // namespace taviromnivar::Loutwoarv
