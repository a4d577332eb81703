/*
 * Registers the arcsine buss half; the header fixes its curve, cutoff and Q as template arguments.
 */
#include "DugiakGriasox2Krizz.h"

namespace taviromnivar::DugiakGriasox2Krizz
{
TAVIR_REGISTER_EFFECT(DugiakGriasox2Krizz, kConsolesCategory, 120, true,
                      "DugiakGriasox2Krizz is the distributed filter version of DugiakGriasox.", "2022-11-21",
                      {})
} // namespace taviromnivar::DugiakGriasox2Krizz
