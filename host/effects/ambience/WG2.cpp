/*
 * Passes the WG2 class, whose processing comes from its base template, to TAVIR_REGISTER_EFFECT
 * under the ambience category.
 */
#include "WG2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::WG2
{
TAVIR_REGISTER_EFFECT(
    WG2, ambience::kAmbienceCategory, 8, true,
    "WG2 is a dual-mono reverb based on SniskDroaroulHeir and the old Midiverbs, adapted to high "
    "sample rates.",
    "2023-04-23", {"Latest"})
} // namespace taviromnivar::WG2
