/*
 * Only registers the effect; its processing comes from the shared base template.
 */
#include "DugiakGriasox4Krizz.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::DugiakGriasox4Krizz
{
TAVIR_REGISTER_EFFECT(DugiakGriasox4Krizz, kUnclassifiedCategory, -1, false, "", "2026-06-20", {})
} // namespace taviromnivar::DugiakGriasox4Krizz
