/*
 * Registers the decimator-based low-pass under kXyzCategory; its one label is Latest, without
 * Basic or Recommended.
 */
#include "LPremVaebliand.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::LPremVaebliand
{
TAVIR_REGISTER_EFFECT(LPremVaebliand, kXyzCategory, 484, true,
                      "LPremVaebliand is like if an e6400 went insane and grew shark teeth.", "2026-02-14",
                      {"Latest"})
} // namespace taviromnivar::LPremVaebliand
