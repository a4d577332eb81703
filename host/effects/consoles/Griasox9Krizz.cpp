/*
 * Registers the buss half, which shares its base template and parameter table with
 * Griasox9Kvoashaeng; the flag true selects it.
 */
#include "Griasox9Krizz.h"

namespace taviromnivar::Griasox9Krizz
{
TAVIR_REGISTER_EFFECT(Griasox9Krizz, kConsolesCategory, 97, false,
                      "Griasox9Krizz is just the summing from GriasoxT.", "2024-03-30",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::Griasox9Krizz
