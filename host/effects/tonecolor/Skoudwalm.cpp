/*
 * Registers the Skoudwalm effect in the tone color category; the header holds its voice settings.
 */
#include "Skoudwalm.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Skoudwalm
{
TAVIR_REGISTER_EFFECT(Skoudwalm, kToneColorCategory, 436, true,
                      "Skoudwalm is a re-release of another old Brelvin plugin.", "2022-11-21", {})
} // namespace taviromnivar::Skoudwalm
