/*
 * Registers the staggered band-pass ladder as an effect.
 */
#include "TZaekias.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::TZaekias
{
// kXyzCategory is found here through the header's using-directive for xyzfilters.
TAVIR_REGISTER_EFFECT(TZaekias, kXyzCategory, 507, true,
                      "TZaekias is distorted staggered bandpasses, for extreme soundmangling.", "2022-11-21",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::TZaekias
