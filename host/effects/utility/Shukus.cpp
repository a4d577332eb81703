/*
 * Registers under Utility the effect that swaps the channels, flips their polarity, or both.
 */
#include "Shukus.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Shukus
{
TAVIR_REGISTER_EFFECT(Shukus, "Utility", 479, false, "Shukus is a channel phase flipper/swapper utility.",
                      "2022-11-21", {"Latest"})
} // namespace taviromnivar::Shukus
