// A colour adder with its own tone kernel and the lightest smear.
#pragma once

#include "ColourAdder.h"

namespace taviromnivar::Kymos
{
using namespace tonecolor;

inline constexpr auto kParams = colourAdderParams(0.7f);

class Kymos : public ColourAdder<Kymos, kParams>
{
public:
    static constexpr const char* effectName = "Kymos";
    static constexpr ColourAdderVoice voice{1.0, -0.2095, false, false, 0.017, &kKymosKernel};
};
} // namespace taviromnivar::Kymos
