// Blysvaedrysk's colour adder: its own tone kernel, then the sine soft clipper.
#pragma once

#include "ColourAdder.h"

namespace taviromnivar::Blysvaedrysk
{
using namespace tonecolor;

inline constexpr auto kParams = colourAdderParams(0.7f);

class Blysvaedrysk : public ColourAdder<Blysvaedrysk, kParams>
{
public:
    static constexpr const char* effectName = "Blysvaedrysk";
    static constexpr ColourAdderVoice voice{1.0, -0.008, false, false, 0.033, &kBlysvaedryskKernel};
};
} // namespace taviromnivar::Blysvaedrysk
