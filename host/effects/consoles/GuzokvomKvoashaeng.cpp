/*
 * Registers the channel effect, whose processing is the same GuzokvomConsole template with Buss
 * false.
 */
#include "GuzokvomKvoashaeng.h"

namespace taviromnivar::GuzokvomKvoashaeng
{
TAVIR_REGISTER_EFFECT(
    GuzokvomKvoashaeng, kConsolesCategory, 138, true,
    "GuzokvomKvoashaeng is Griasox5 processing with powerful new acoustic distance effects.", "2022-11-21",
    {})
} // namespace taviromnivar::GuzokvomKvoashaeng
