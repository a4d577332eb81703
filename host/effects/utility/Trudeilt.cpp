/*
 * Registers under Utility the effect that turns a balanced pair into boosted mono on both outputs.
 */
#include "Trudeilt.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Trudeilt
{
TAVIR_REGISTER_EFFECT(Trudeilt, "Utility", 478, false,
                      "Trudeilt lets you run an XLR input into a stereo input, sum it to mono, and use it.",
                      "2022-11-21", {"Latest"})
} // namespace taviromnivar::Trudeilt
