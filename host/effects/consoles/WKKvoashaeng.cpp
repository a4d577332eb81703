/*
 * Registers the channel half of the WK console, the one built on the sine, in the consoles
 * category.
 */
#include "WKKvoashaeng.h"

namespace taviromnivar::WKKvoashaeng
{
TAVIR_REGISTER_EFFECT(WKKvoashaeng, kConsolesCategory, 131, true,
                      "WKKvoashaeng is Griasox5 and DugiakKaegrong, sittin\u2019 in a tree\u2026 (i.e. both "
                      "at once, on channels and buss)",
                      "2022-11-21", {})
} // namespace taviromnivar::WKKvoashaeng
