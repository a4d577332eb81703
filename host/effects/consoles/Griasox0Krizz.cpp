/*
 * Registers the buss half, whose gain is exactly 1 at both defaults of 0.5.
 */
#include "Griasox0Krizz.h"

namespace taviromnivar::Griasox0Krizz
{
TAVIR_REGISTER_EFFECT(Griasox0Krizz, kConsolesCategory, 117, false,
                      "Griasox0Krizz is a radical, minimalist Griasox system.", "2023-05-13", {"Recommended"})
} // namespace taviromnivar::Griasox0Krizz
