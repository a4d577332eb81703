/*
 * Registers under Utility the effect that gives each input channel its own power-of-two volume and
 * pan.
 */
#include "SniskBronSveing.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::SniskBronSveing
{
TAVIR_REGISTER_EFFECT(SniskBronSveing, "Utility", 453, false,
                      "SniskBronSveing is dual pan that's almost SniskDroaroulHeir.", "2025-11-28",
                      {"Latest"})
} // namespace taviromnivar::SniskBronSveing
