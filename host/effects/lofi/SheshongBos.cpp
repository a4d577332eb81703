/*
 * Enters the effect into the lo-fi category; its processing comes whole from the SlewScrubber
 * template at strength 0.5.
 */
#include "SheshongBos.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::SheshongBos
{
TAVIR_REGISTER_EFFECT(SheshongBos, lofi::kLoFiCategory, 303, true,
                      "SheshongBos is for scrubbing highs off mechanically like a stylus would.",
                      "2022-11-21", {"Basic", "Recommended", "Latest"})
} // namespace taviromnivar::SheshongBos
