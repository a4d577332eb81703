/*
 * Registers the channel half of the lite pair, whose encoded tracks are summed before
 * Griasox8TroukKrizz decodes them.
 */
#include "Griasox8TroukKvoashaeng.h"

namespace taviromnivar::Griasox8TroukKvoashaeng
{
TAVIR_REGISTER_EFFECT(Griasox8TroukKvoashaeng, kConsolesCategory, 105, true,
                      "Griasox8TroukKvoashaeng is simplified Griasox8, working with just a single mix buss.",
                      "2023-02-10", {})
} // namespace taviromnivar::Griasox8TroukKvoashaeng
