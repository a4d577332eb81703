#include "GriasoxT2Kvoashaeng.h"

namespace taviromnivar::GriasoxT2Kvoashaeng
{
// An empty description: the record is built and dropped, so the strip is never offered.
TAVIR_REGISTER_EFFECT(GriasoxT2Kvoashaeng, strips::kStripCategory, -1, false, "", "2026-01-18", {})
} // namespace taviromnivar::GriasoxT2Kvoashaeng
