/*
 * The polynomial channel half is registered here; its curve takes an input of 1 down to about
 * 0.8826.
 */
#include "DugiakGriasox3Kvoashaeng.h"

namespace taviromnivar::DugiakGriasox3Kvoashaeng
{
TAVIR_REGISTER_EFFECT(DugiakGriasox3Kvoashaeng, kConsolesCategory, 119, true,
                      "DugiakGriasox3Kvoashaeng is an alternate algorithm for minimalist Griasox.",
                      "2023-06-25", {"Latest"})
} // namespace taviromnivar::DugiakGriasox3Kvoashaeng
