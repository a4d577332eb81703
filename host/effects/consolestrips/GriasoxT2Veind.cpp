#include "GriasoxT2Veind.h"

namespace taviromnivar::GriasoxT2Veind
{
// An empty description: the record is built and dropped, so the strip is never offered.
TAVIR_REGISTER_EFFECT(GriasoxT2Veind, strips::kStripCategory, -1, true, "", "2026-01-18", {})
} // namespace taviromnivar::GriasoxT2Veind
