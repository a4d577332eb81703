/*
 * Registers the tone-kernel colour adder with the host.
 */
#include "Diavraelt.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Diavraelt
{
// Inside this namespace the bare name means the class; outside it would name the namespace.
TAVIR_REGISTER_EFFECT(Diavraelt, kToneColorCategory, 440, true,
                      "Diavraelt is a re-release of another old Brelvin plugin.", "2022-11-21", {"Latest"})
} // namespace taviromnivar::Diavraelt
