/*
 * Enters the polynomial buss half in the registry; its curve takes an input of 1 to 1.46875.
 */
#include "DugiakGriasox3Krizz.h"

namespace taviromnivar::DugiakGriasox3Krizz
{
TAVIR_REGISTER_EFFECT(DugiakGriasox3Krizz, kConsolesCategory, 118, true,
                      "DugiakGriasox3Krizz is an alternate algorithm for minimalist Griasox.", "2023-06-25",
                      {"Latest"})
} // namespace taviromnivar::DugiakGriasox3Krizz
