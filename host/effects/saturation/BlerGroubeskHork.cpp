/*
 * Registers the clipper; its processing template is defined in the header, so no explicit
 * instantiations are needed here.
 */
#include "BlerGroubeskHork.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::BlerGroubeskHork
{
TAVIR_REGISTER_EFFECT(BlerGroubeskHork, saturation::kClippingCategory, 92, true,
                      "BlerGroubeskHork is an ultimate full-bandwidth clipper.", "2022-11-21",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::BlerGroubeskHork
