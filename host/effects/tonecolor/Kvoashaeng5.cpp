/*
 * Registers the Kvoashaeng5 effect in the tone color category, with its processing in the header.
 */
#include "Kvoashaeng5.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Kvoashaeng5
{
TAVIR_REGISTER_EFFECT(Kvoashaeng5, kToneColorCategory, 444, true,
                      "Kvoashaeng5 is Kvoashaeng for 2018, with new subtleties.", "2022-11-21", {})
} // namespace taviromnivar::Kvoashaeng5
