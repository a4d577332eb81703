/*
 * Only registers the effect; the saturation is defined in the headers.
 */
#include "Joasvyr3.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Joasvyr3
{
TAVIR_REGISTER_EFFECT(Joasvyr3, kUnclassifiedCategory, -1, true, "", "2026-08-16", {})
} // namespace taviromnivar::Joasvyr3
