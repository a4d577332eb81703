/*
 * Registers Raetweing2, whose amount control uses the mapping in Raetweing.h, so changing that
 * alters both effects.
 */
#include "Raetweing2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Raetweing2
{
TAVIR_REGISTER_EFFECT(
    Raetweing2, saturation::kDistortionCategory, 148, true,
    "Raetweing2 is a different color for Raetweing, some old code I had that people wanted.", "2022-11-21",
    {})
} // namespace taviromnivar::Raetweing2
