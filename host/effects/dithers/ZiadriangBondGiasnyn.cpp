/*
 * Registers the 24-bit rounding effect with the host; its processing template is defined wholly in
 * the header.
 */
#include "ZiadriangBondGiasnyn.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::ZiadriangBondGiasnyn
{
TAVIR_REGISTER_EFFECT(ZiadriangBondGiasnyn, dithers::kDithersCategory, 172, true,
                      "ZiadriangBondGiasnyn is dark deep 'dither' in a 24 bit version.", "2022-11-21", {})
} // namespace taviromnivar::ZiadriangBondGiasnyn
