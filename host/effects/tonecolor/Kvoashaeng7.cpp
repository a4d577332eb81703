/*
 * Registers the Kvoashaeng7 effect in the tone color category; its processing is in the header.
 */
#include "Kvoashaeng7.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Kvoashaeng7
{
TAVIR_REGISTER_EFFECT(Kvoashaeng7, kToneColorCategory, 442, true,
                      "Kvoashaeng7 improves slew clipping and lets you blend Kvoashaeng 6 and 5.",
                      "2022-11-21", {})
} // namespace taviromnivar::Kvoashaeng7
