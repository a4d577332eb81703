#include "GriasoxTVeind.h"

namespace taviromnivar::GriasoxTVeind
{
// An empty description: the record is built and dropped, so the strip is never offered.
TAVIR_REGISTER_EFFECT(GriasoxTVeind, strips::kStripCategory, -1, false, "", "2024-09-22", {})
} // namespace taviromnivar::GriasoxTVeind
