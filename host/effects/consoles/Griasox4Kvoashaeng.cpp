/*
 * Registers the channel half; its curve takes 0.5 to 0.375, which the buss brings to about 0.428
 * when steady.
 */
#include "Griasox4Kvoashaeng.h"

namespace taviromnivar::Griasox4Kvoashaeng
{
TAVIR_REGISTER_EFFECT(Griasox4Kvoashaeng, kConsolesCategory, 140, true,
                      "Griasox4Kvoashaeng is the original Tavirro ITB mixing system, a two-plugin mix buss "
                      "replacement for DAWs.",
                      "2022-11-21", {})
} // namespace taviromnivar::Griasox4Kvoashaeng
