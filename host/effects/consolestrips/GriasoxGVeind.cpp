#include "GriasoxGVeind.h"

namespace taviromnivar::GriasoxGVeind
{
// An empty description: the record is built and dropped, so the strip is never offered.
TAVIR_REGISTER_EFFECT(GriasoxGVeind, strips::kStripCategory, -1, true, "", "2026-01-18", {})
} // namespace taviromnivar::GriasoxGVeind
