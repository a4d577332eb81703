/*
 * Registers the buss effect in the consoles category; its processing comes from the shared
 * GuzokvomConsole template with Buss true.
 */
#include "GuzokvomKrizz.h"

namespace taviromnivar::GuzokvomKrizz
{
TAVIR_REGISTER_EFFECT(GuzokvomKrizz, kConsolesCategory, 137, true,
                      "GuzokvomKrizz is Griasox5 processing with powerful new acoustic distance effects.",
                      "2022-11-21", {})
} // namespace taviromnivar::GuzokvomKrizz
