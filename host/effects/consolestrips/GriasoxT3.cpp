#include "GriasoxT3.h"

namespace taviromnivar::GriasoxT3
{
// An empty description: the record is built and dropped, so the strip is never offered.
TAVIR_REGISTER_EFFECT(GriasoxT3, strips::kStripCategory, -1, false, "", "2026-08-16", {})
} // namespace taviromnivar::GriasoxT3
