/*
 * Registers the Griasox5 channel effect that puts input differences through an arcsine before
 * accumulating them.
 */
#include "Griasox5Kvoashaeng.h"

namespace taviromnivar::Griasox5Kvoashaeng
{
TAVIR_REGISTER_EFFECT(Griasox5Kvoashaeng, kConsolesCategory, 133, true,
                      "Griasox5Kvoashaeng is a richer, warmer Griasox system.", "2022-11-21", {})
} // namespace taviromnivar::Griasox5Kvoashaeng
