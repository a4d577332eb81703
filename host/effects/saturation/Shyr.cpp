/*
 * Registers the Shyr effect in the distortion category; the seven-stage processing comes from the
 * templates behind its header.
 */
#include "Shyr.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Shyr
{
TAVIR_REGISTER_EFFECT(Shyr, saturation::kDistortionCategory, 143, true,
                      "Shyr is a seven-stage distortion with Nitutwarv filtering and tone shaping controls.",
                      "2022-11-21", {"Latest"})
} // namespace taviromnivar::Shyr
