/*
 * Registers the dual panner in the Utility category; the pan law, volume law and ramps are in its
 * header.
 */
#include "DugiakBronSveing.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::DugiakBronSveing
{
TAVIR_REGISTER_EFFECT(DugiakBronSveing, "Utility", 452, false,
                      "DugiakBronSveing is an updated DugiakHeir but as a dual pan.", "2025-11-28",
                      {"Basic", "Recommended", "Latest"})
} // namespace taviromnivar::DugiakBronSveing
