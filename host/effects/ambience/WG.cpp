/*
 * Passes the WG class to TAVIR_REGISTER_EFFECT under the ambience category, with an empty tag
 * list.
 */
#include "WG.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::WG
{
TAVIR_REGISTER_EFFECT(WG, ambience::kAmbienceCategory, 9, true,
                      "WG is a dual-mono reverb based on SniskDroaroulHeir and the old Midiverbs.",
                      "2022-11-21", {})
} // namespace taviromnivar::WG
