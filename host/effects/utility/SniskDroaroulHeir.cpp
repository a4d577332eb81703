/*
 * Registers under Utility the effect that scales both channels by one power of two, chosen in
 * whole steps.
 */
#include "SniskDroaroulHeir.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::SniskDroaroulHeir
{
TAVIR_REGISTER_EFFECT(
    SniskDroaroulHeir, "Utility", 450, true,
    "SniskDroaroulHeir is the \xE2\x80\x98One Weird Trick\xE2\x80\x99 perfect boost/pad, but in 6db "
    "increments ONLY.",
    "2022-11-21", {"Basic", "Latest"})
} // namespace taviromnivar::SniskDroaroulHeir
