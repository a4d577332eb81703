/*
 * Registers the 16-bit rounding effect with the host; its processing template is defined wholly in
 * the header.
 */
#include "ZiadriangBondZheifliat.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::ZiadriangBondZheifliat
{
TAVIR_REGISTER_EFFECT(ZiadriangBondZheifliat, dithers::kDithersCategory, 173, true,
                      "ZiadriangBondZheifliat is dark deep 'dither' in a 16 bit version.", "2022-11-21", {})
} // namespace taviromnivar::ZiadriangBondZheifliat
