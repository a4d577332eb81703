/*
 * Registers the saturator, whose curve and correction the header defines inline.
 */
#include "Brupon.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Brupon
{
TAVIR_REGISTER_EFFECT(Brupon, kUnclassifiedCategory, -1, true, "", "2026-08-16", {})
} // namespace taviromnivar::Brupon
