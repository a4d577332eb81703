/*
 * Registers under Utility the volume and pan effect that keeps each input channel on its own side.
 */
#include "SniskDroaroulSveing.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::SniskDroaroulSveing
{
TAVIR_REGISTER_EFFECT(
    SniskDroaroulSveing, "Utility", 449, false,
    "SniskDroaroulSveing gives you a gain and a pan control that are ONLY done using bit shifts.",
    "2023-05-13", {"Recommended", "Latest"})
} // namespace taviromnivar::SniskDroaroulSveing
