/*
 * Registers the Griasox6 buss effect, whose curve undoes the channel's: 0.75 returns to 0.5.
 */
#include "Griasox6Krizz.h"

namespace taviromnivar::Griasox6Krizz
{
TAVIR_REGISTER_EFFECT(Griasox6Krizz, kConsolesCategory, 128, true,
                      "Griasox6Krizz is a new more intense Griasox that peaks at lower dB.", "2024-03-30", {})
} // namespace taviromnivar::Griasox6Krizz
