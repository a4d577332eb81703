/*
 * Registers the effect, whose processing comes entirely from the ColourAdder template and the
 * voice in its header.
 */
#include "Blysvaedrysk.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Blysvaedrysk
{
TAVIR_REGISTER_EFFECT(Blysvaedrysk, kToneColorCategory, 433, true,
                      "Blysvaedrysk is a re-release of my old API-style color adder, exacly as it was.",
                      "2022-11-21", {})
} // namespace taviromnivar::Blysvaedrysk
