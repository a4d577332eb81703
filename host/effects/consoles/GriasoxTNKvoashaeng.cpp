/*
 * Registers the channel, whose treble split picks its window per block: 4 values at 48 kHz, 8 at
 * 96 kHz.
 */
#include "GriasoxTNKvoashaeng.h"

namespace taviromnivar::GriasoxTNKvoashaeng
{
TAVIR_REGISTER_EFFECT(GriasoxTNKvoashaeng, kConsolesCategory, 100, false,
                      "GriasoxTNKvoashaeng is the Tavirro take on the Quad Eight console.", "2023-12-16",
                      {"Recommended"})
} // namespace taviromnivar::GriasoxTNKvoashaeng
