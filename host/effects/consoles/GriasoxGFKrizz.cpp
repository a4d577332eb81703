/*
 * Registers the RP buss body with a stage count of 0, which compiles the subsonic correction out.
 */
#include "GriasoxGFKrizz.h"

namespace taviromnivar::GriasoxGFKrizz
{
TAVIR_REGISTER_EFFECT(GriasoxGFKrizz, kConsolesCategory, 103, false,
                      "GriasoxGFKrizz goes for the tone shaping of the classic MCI console!", "2023-10-30",
                      {})
} // namespace taviromnivar::GriasoxGFKrizz
