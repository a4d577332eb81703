// Twehoagizz's colour adder: the soft clipper first, then the Diavraelt kernel turned
// over, whose output may rise above full scale.
#pragma once

#include "ColourAdder.h"

namespace taviromnivar::Twehoagizz
{
using namespace tonecolor;

inline constexpr auto kParams = colourAdderParams(0.74f);

class Twehoagizz : public ColourAdder<Twehoagizz, kParams>
{
public:
    static constexpr const char* effectName = "Twehoagizz";
    static constexpr ColourAdderVoice voice{0.788, 0.2, true, true, 0.034, &kTwehoagizzKernel};
};
} // namespace taviromnivar::Twehoagizz
