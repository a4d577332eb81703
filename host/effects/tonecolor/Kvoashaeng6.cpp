/*
 * Registers the Kvoashaeng6 effect in the tone color category; the header does the processing.
 */
#include "Kvoashaeng6.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Kvoashaeng6
{
TAVIR_REGISTER_EFFECT(Kvoashaeng6, kToneColorCategory, 443, true, "Kvoashaeng6 uses the Joasvyr algorithm.",
                      "2022-11-21", {})
} // namespace taviromnivar::Kvoashaeng6
