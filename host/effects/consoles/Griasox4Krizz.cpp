/*
 * Registers the buss half, whose curve lifts a steady 0.5 after the trim to 0.625.
 */
#include "Griasox4Krizz.h"

namespace taviromnivar::Griasox4Krizz
{
TAVIR_REGISTER_EFFECT(
    Griasox4Krizz, kConsolesCategory, 139, true,
    "Griasox4Krizz is the original Tavirro ITB mixing system, a two-plugin mix buss replacement for DAWs.",
    "2022-11-21", {})
} // namespace taviromnivar::Griasox4Krizz
