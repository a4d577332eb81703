/*
 * Registers the channel with both level flags true; the averaging still starts above 1.1 × 44.1
 * kHz, so 48 kHz skips it.
 */
#include "GriasoxRPKvoashaeng.h"

namespace taviromnivar::GriasoxRPKvoashaeng
{
TAVIR_REGISTER_EFFECT(GriasoxRPKvoashaeng, kConsolesCategory, 102, false,
                      "GriasoxRPKvoashaeng is the initial, bright take on the MCI console.", "2023-11-26",
                      {"Recommended"})
} // namespace taviromnivar::GriasoxRPKvoashaeng
