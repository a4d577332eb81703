// The edgier sibling of SheshongBos: the same four slew-averaging stages, each at full
// strength, so an engaged stage overshoots into a resonant, distorted treble lift; in
// between the quarter marks of Apply the last engaged stage is partly mixed. Freq sets
// the span of the average.
#pragma once

#include "SlewScrubber.h"

namespace taviromnivar::SnitwulmSheshongBos
{
inline constexpr EffectParam kParams[] = {numberParam("Freq", "", 0.064f), numberParam("Apply", "", 1.0f)};

class SnitwulmSheshongBos : public lofi::SlewScrubber<SnitwulmSheshongBos, kParams, 1.0>
{
public:
    static constexpr const char* effectName = "SnitwulmSheshongBos";
};
} // namespace taviromnivar::SnitwulmSheshongBos
