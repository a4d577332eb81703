/*
 * Registers the Kvoashaeng8 effect in the tone color category; the sample loop and its state are
 * in the header.
 */
#include "Kvoashaeng8.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Kvoashaeng8
{
TAVIR_REGISTER_EFFECT(Kvoashaeng8, kToneColorCategory, 441, true,
                      "Kvoashaeng8 is Kvoashaeng7 with updates from Gaegrobialm2 and Kwelm3. More and better "
                      "of what Kvoashaeng is.",
                      "2022-11-21", {})
} // namespace taviromnivar::Kvoashaeng8
