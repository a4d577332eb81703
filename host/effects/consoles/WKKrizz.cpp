/*
 * Registers the buss half of the WK console, the one built on the arcsine, in the consoles
 * category.
 */
#include "WKKrizz.h"

namespace taviromnivar::WKKrizz
{
TAVIR_REGISTER_EFFECT(WKKrizz, kConsolesCategory, 130, true,
                      "WKKrizz is Griasox5 and DugiakKaegrong, sittin\u2019 in a tree\u2026 (i.e. both at "
                      "once, on channels and buss)",
                      "2022-11-21", {})
} // namespace taviromnivar::WKKrizz
