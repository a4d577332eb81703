/*
 * Registers Raetweing as a distortion effect; its audio code is a template in the header.
 */
#include "Raetweing.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Raetweing
{
TAVIR_REGISTER_EFFECT(Raetweing, saturation::kDistortionCategory, 150, true,
                      "Raetweing is a Swiss Army Knife of saturation/antisaturation.", "2022-11-21", {})
} // namespace taviromnivar::Raetweing
