/*
 * Registers the Griasox7 buss effect, which splits its gain into equal roots around the arcsine
 * curve.
 */
#include "Griasox7Krizz.h"

namespace taviromnivar::Griasox7Krizz
{
TAVIR_REGISTER_EFFECT(Griasox7Krizz, kConsolesCategory, 122, true,
                      "Griasox7Krizz adds anti-alias filtering and special saturation curves.", "2022-11-21",
                      {})
} // namespace taviromnivar::Griasox7Krizz
