/*
 * Puts the sine channel half on the effect list; its template arguments add an input limit the
 * buss lacks.
 */
#include "DugiakGriasox2Kvoashaeng.h"

namespace taviromnivar::DugiakGriasox2Kvoashaeng
{
TAVIR_REGISTER_EFFECT(DugiakGriasox2Kvoashaeng, kConsolesCategory, 121, true,
                      "DugiakGriasox2Kvoashaeng is the distributed filter version of DugiakGriasox.",
                      "2022-11-21", {})
} // namespace taviromnivar::DugiakGriasox2Kvoashaeng
