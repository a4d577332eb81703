/*
 * Registers the deep reverb; the class adds no processing to HallNetwork, only the lengths and
 * rates in Traits.
 */
#include "dLaebrakHouk.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::dLaebrakHouk
{
TAVIR_REGISTER_EFFECT(dLaebrakHouk, kReverbCategory, 327, false,
                      "dLaebrakHouk brings live atmosphere to deep reverb.", "2026-05-16",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::dLaebrakHouk
