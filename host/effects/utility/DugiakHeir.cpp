/*
 * Registers the smoothed gain in the Utility category; the header passes a constant fade length to
 * the shared fader.
 */
#include "DugiakHeir.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::DugiakHeir
{
TAVIR_REGISTER_EFFECT(DugiakHeir, "Utility", 451, true,
                      "DugiakHeir is a high-res noise shaped gain, with smoothed fader.", "2022-11-21",
                      {"Basic", "Recommended", "Latest"})
} // namespace taviromnivar::DugiakHeir
