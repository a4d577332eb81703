/*
 * Registers the Griasox7 channel effect, which cubes its gain before the sine curve and divides by
 * it once afterwards, unless it is zero.
 */
#include "Griasox7Kvoashaeng.h"

namespace taviromnivar::Griasox7Kvoashaeng
{
TAVIR_REGISTER_EFFECT(Griasox7Kvoashaeng, kConsolesCategory, 123, true,
                      "Griasox7Kvoashaeng adds anti-alias filtering and special saturation curves.",
                      "2022-11-21", {})
} // namespace taviromnivar::Griasox7Kvoashaeng
