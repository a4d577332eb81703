/*
 * Registers under Utility the effect that plays the mono or side signal on one or both outputs.
 */
#include "TerBaem.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::TerBaem
{
TAVIR_REGISTER_EFFECT(TerBaem, "Utility", 480, false,
                      "TerBaem gives you variations on mono, mid, and side in different channels.",
                      "2022-11-21", {"Latest"})
} // namespace taviromnivar::TerBaem
