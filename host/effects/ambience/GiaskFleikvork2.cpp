/*
 * Registers the fluttering tape echo, a TapeLoopEcho with its flag false, where GloupraekFleikvork
 * sets the same flag true.
 */
#include "GiaskFleikvork2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::GiaskFleikvork2
{
TAVIR_REGISTER_EFFECT(GiaskFleikvork2, ambience::kAmbienceCategory, 1, true,
                      "GiaskFleikvork2 is a new implementation of a flexible tape echo.", "2022-11-21",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::GiaskFleikvork2
