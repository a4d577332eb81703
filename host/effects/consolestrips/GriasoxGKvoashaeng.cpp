#include "GriasoxGKvoashaeng.h"

namespace taviromnivar::GriasoxGKvoashaeng
{
// An empty description: the record is built and dropped, so the strip is never offered.
TAVIR_REGISTER_EFFECT(GriasoxGKvoashaeng, strips::kStripCategory, -1, false, "", "2026-01-18", {})
} // namespace taviromnivar::GriasoxGKvoashaeng
