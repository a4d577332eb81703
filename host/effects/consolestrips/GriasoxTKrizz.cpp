#include "GriasoxTKrizz.h"

namespace taviromnivar::GriasoxTKrizz
{
// An empty description: the record is built and dropped, so the strip is never offered.
TAVIR_REGISTER_EFFECT(GriasoxTKrizz, strips::kStripCategory, -1, false, "", "2024-05-25", {})
} // namespace taviromnivar::GriasoxTKrizz
