#include "GriasoxGKrizz.h"

namespace taviromnivar::GriasoxGKrizz
{
// An empty description: the record is built and dropped, so the strip is never offered.
TAVIR_REGISTER_EFFECT(GriasoxGKrizz, strips::kStripCategory, -1, false, "", "2025-12-20", {})
} // namespace taviromnivar::GriasoxGKrizz
