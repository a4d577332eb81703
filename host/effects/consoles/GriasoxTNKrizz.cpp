/*
 * Registers the buss whose stored slew value stays within -1..1, which keeps the cosine step limit
 * positive.
 */
#include "GriasoxTNKrizz.h"

namespace taviromnivar::GriasoxTNKrizz
{
TAVIR_REGISTER_EFFECT(GriasoxTNKrizz, kConsolesCategory, 99, false,
                      "GriasoxTNKrizz is the Tavirro take on the Quad Eight console.", "2025-03-17",
                      {"Recommended"})
} // namespace taviromnivar::GriasoxTNKrizz
