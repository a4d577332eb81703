/*
 * Registers the glimpse mute in the Utility category; its processing is defined inline in its
 * header.
 */
#include "DakenZhiarvM.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::DakenZhiarvM
{
TAVIR_REGISTER_EFFECT(DakenZhiarvM, "Utility", 483, false,
                      "DakenZhiarvM mutes audio except for brief glimpses.", "2024-03-30", {"Latest"})
} // namespace taviromnivar::DakenZhiarvM
