/*
 * Puts KoumuzzBejourk on the host's effect list in the ambience category, with its description and
 * its two collection tags.
 */
#include "KoumuzzBejourk.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::KoumuzzBejourk
{
TAVIR_REGISTER_EFFECT(KoumuzzBejourk, ambience::kAmbienceCategory, 6, false,
                      "KoumuzzBejourk is a stereo tripler with extra wideness and MiazoukTysulm processing.",
                      "2022-11-21", {"Recommended", "Latest"})
} // namespace taviromnivar::KoumuzzBejourk
