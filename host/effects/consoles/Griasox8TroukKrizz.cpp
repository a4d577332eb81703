/*
 * Registers the buss half of the lite pair, meant to follow the summed outputs of
 * Griasox8TroukKvoashaeng.
 */
#include "Griasox8TroukKrizz.h"

namespace taviromnivar::Griasox8TroukKrizz
{
TAVIR_REGISTER_EFFECT(Griasox8TroukKrizz, kConsolesCategory, 106, true,
                      "Griasox8TroukKrizz is simplified Griasox8, working with just a single mix buss.",
                      "2023-02-10", {})
} // namespace taviromnivar::Griasox8TroukKrizz
