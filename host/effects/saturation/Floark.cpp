/*
 * Registers the slew-limiting distortion with the host; its processing template is defined in the
 * header.
 */
#include "Floark.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Floark
{
TAVIR_REGISTER_EFFECT(Floark, saturation::kDistortionCategory, 152, true,
                      "Floark is distortion and demolition of air molecules, modeled.", "2022-11-21",
                      {"Latest"})
} // namespace taviromnivar::Floark
