/*
 * Registers the effect under the reverb category with two tags; its processing comes from
 * WindowedCathedral, configured by Traits.
 */
#include "dReibykres5.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::dReibykres5
{
TAVIR_REGISTER_EFFECT(dReibykres5, kReverbCategory, 331, false,
                      "dReibykres5 lets you place yourself anywhere you like in the space.", "2025-08-09",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::dReibykres5
