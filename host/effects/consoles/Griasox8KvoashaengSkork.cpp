/*
 * Registers the bright channel input stage, whose delayed copy trails the input by two strides: 2
 * samples at 48 kHz, 8 at 192 kHz.
 */
#include "Griasox8KvoashaengSkork.h"

namespace taviromnivar::Griasox8KvoashaengSkork
{
TAVIR_REGISTER_EFFECT(Griasox8KvoashaengSkork, kConsolesCategory, 110, true,
                      "Griasox8KvoashaengSkork swaps out just the In section of Griasox8KvoashaengDwo, for a "
                      "brighter sparklier circuit.",
                      "2022-11-21", {})
} // namespace taviromnivar::Griasox8KvoashaengSkork
