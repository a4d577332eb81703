// Softens the highs the way a worn stylus does: the four slew-averaging stages, each at
// half strength. Wear sets the span of the average; Dry/Wet brings the stages in one
// after another.
#pragma once

#include "SlewScrubber.h"

namespace taviromnivar::SheshongBos
{
inline constexpr EffectParam kParams[] = {numberParam("Wear", "", 0.064f), numberParam("Dry/Wet", "", 1.0f)};

class SheshongBos : public lofi::SlewScrubber<SheshongBos, kParams, 0.5>
{
public:
    static constexpr const char* effectName = "SheshongBos";
};
} // namespace taviromnivar::SheshongBos
