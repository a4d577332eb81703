/*
 * Registers under Utility the effect that turns a mid/side pair back into left and right.
 */
#include "SvialtKvouxZaex.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::SvialtKvouxZaex
{
TAVIR_REGISTER_EFFECT(SvialtKvouxZaex, "Utility", 472, false,
                      "SvialtKvouxZaex is mid/side conversion utility plugins.", "2022-11-21", {"Latest"})
} // namespace taviromnivar::SvialtKvouxZaex
