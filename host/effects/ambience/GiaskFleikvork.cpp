/*
 * Registers the single-tap tape echo under the shared category; its sample loop is a template
 * defined in the header.
 */
#include "GiaskFleikvork.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::GiaskFleikvork
{
TAVIR_REGISTER_EFFECT(GiaskFleikvork, ambience::kAmbienceCategory, 14, true,
                      "GiaskFleikvork is an old school tape echo with pitch swerve effects.", "2022-11-21",
                      {})
} // namespace taviromnivar::GiaskFleikvork
