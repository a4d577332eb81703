/*
 * Registers the RP channel body with both level flags false, so if constexpr drops averaging and
 * subsonic correction.
 */
#include "GriasoxGFKvoashaeng.h"

namespace taviromnivar::GriasoxGFKvoashaeng
{
TAVIR_REGISTER_EFFECT(GriasoxGFKvoashaeng, kConsolesCategory, 104, false,
                      "GriasoxGFKvoashaeng goes for the tone shaping of the classic MCI console!",
                      "2023-10-30", {})
} // namespace taviromnivar::GriasoxGFKvoashaeng
