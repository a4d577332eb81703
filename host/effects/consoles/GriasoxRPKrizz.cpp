/*
 * Registers the buss whose gain is the master's square root: 0.25 gives 0.5, applied at three
 * points.
 */
#include "GriasoxRPKrizz.h"

namespace taviromnivar::GriasoxRPKrizz
{
TAVIR_REGISTER_EFFECT(GriasoxRPKrizz, kConsolesCategory, 101, false,
                      "GriasoxRPKrizz is the initial, bright take on the MCI console.", "2023-11-26",
                      {"Recommended"})
} // namespace taviromnivar::GriasoxRPKrizz
