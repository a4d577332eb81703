/*
 * Registers the Kvoashaeng4 effect in the tone color category; its sample processing lives in the
 * header.
 */
#include "Kvoashaeng4.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Kvoashaeng4
{
TAVIR_REGISTER_EFFECT(Kvoashaeng4, kToneColorCategory, 445, true,
                      "Kvoashaeng4 is a tone coloring plugin that gives more of an analog feel.",
                      "2022-11-21", {})
} // namespace taviromnivar::Kvoashaeng4
