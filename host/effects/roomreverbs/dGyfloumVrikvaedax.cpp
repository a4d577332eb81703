/*
 * Registers the effect in the reverb category; its processing comes from the shared windowed
 * template and the header's traits.
 */
#include "dGyfloumVrikvaedax.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::dGyfloumVrikvaedax
{
TAVIR_REGISTER_EFFECT(dGyfloumVrikvaedax, kReverbCategory, 334, false,
                      "dGyfloumVrikvaedax is an unreal realistic reverb.", "2025-08-09",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::dGyfloumVrikvaedax
