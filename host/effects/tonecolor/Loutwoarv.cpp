/*
 * Registers the Loutwoarv effect in the tone color category; its header picks kernel and voice.
 */
#include "Loutwoarv.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Loutwoarv
{
TAVIR_REGISTER_EFFECT(Loutwoarv, kToneColorCategory, 437, true,
                      "Loutwoarv is a re-release of another old Brelvin plugin.", "2022-11-21", {})
} // namespace taviromnivar::Loutwoarv
