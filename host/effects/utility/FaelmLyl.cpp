/*
 * Registers the mid/side encoder in the Utility category; the encoding itself is inline in its
 * header.
 */
#include "FaelmLyl.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::FaelmLyl
{
TAVIR_REGISTER_EFFECT(FaelmLyl, "Utility", 473, false,
                      "FaelmLyl is the other side of the SvialtKvouxZaex mid/side conversion utility plugin.",
                      "2025-06-23", {"Latest"})
} // namespace taviromnivar::FaelmLyl
