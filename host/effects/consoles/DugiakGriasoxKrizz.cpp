/*
 * Registers the arcsine buss half, whose curve gives about 1.5708 for a sum of 1 or more.
 */
#include "DugiakGriasoxKrizz.h"

namespace taviromnivar::DugiakGriasoxKrizz
{
TAVIR_REGISTER_EFFECT(DugiakGriasoxKrizz, kConsolesCategory, 126, true,
                      "DugiakGriasoxKrizz is the most free from coloration Griasox system.", "2022-11-21",
                      {"Recommended"})
} // namespace taviromnivar::DugiakGriasoxKrizz
