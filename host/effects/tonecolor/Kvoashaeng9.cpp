/*
 * Registers the Kvoashaeng9 effect in the tone color category; filtering and coloring are in the
 * header.
 */
#include "Kvoashaeng9.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Kvoashaeng9
{
TAVIR_REGISTER_EFFECT(
    Kvoashaeng9, kToneColorCategory, 432, true,
    "Kvoashaeng9 is Kvoashaeng8 with ultrasonic filtering, and new Teac and Mackie 'low end' settings.",
    "2022-11-21", {})
} // namespace taviromnivar::Kvoashaeng9
