/*
 * Registers the constant-offset effect in the Utility group; its audio code sits entirely in the
 * header.
 */
#include "GTTriasvaend.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::GTTriasvaend
{
TAVIR_REGISTER_EFFECT(GTTriasvaend, "Utility", 468, true,
                      "GTTriasvaend is literally a DC control voltage, in a plugin.", "2022-11-21",
                      {"Latest"})
} // namespace taviromnivar::GTTriasvaend
