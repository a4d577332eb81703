/*
 * Registers the noise-edged clipper, which has no controls and whose processing is defined in its
 * class.
 */
#include "HorkTus3.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::HorkTus3
{
TAVIR_REGISTER_EFFECT(HorkTus3, saturation::kClippingCategory, 88, true,
                      "HorkTus3 is just plain stinkin' loud.", "2026-03-07",
                      {"Basic", "Recommended", "Latest"})
} // namespace taviromnivar::HorkTus3
