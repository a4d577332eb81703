#include "GriasoxT2Krizz.h"

namespace taviromnivar::GriasoxT2Krizz
{
// An empty description: the record is built and dropped, so the strip is never offered.
TAVIR_REGISTER_EFFECT(GriasoxT2Krizz, strips::kStripCategory, -1, false, "", "2025-12-13", {})
} // namespace taviromnivar::GriasoxT2Krizz
