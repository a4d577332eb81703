/*
 * Registers the pitch-shifting tape echo; its header passes true to both the base and the
 * parameter table, which must agree.
 */
#include "GloupraekFleikvork.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::GloupraekFleikvork
{
TAVIR_REGISTER_EFFECT(GloupraekFleikvork, ambience::kAmbienceCategory, 3, true,
                      "GloupraekFleikvork is GiaskFleikvork2 but with pitch shift instead of flutter.",
                      "2022-11-21", {"Recommended", "Latest"})
} // namespace taviromnivar::GloupraekFleikvork
