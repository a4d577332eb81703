/*
 * Registers the Griasox6 channel effect, whose curve lifts 0.5 to 0.75 and holds +-1 beyond full
 * scale.
 */
#include "Griasox6Kvoashaeng.h"

namespace taviromnivar::Griasox6Kvoashaeng
{
TAVIR_REGISTER_EFFECT(Griasox6Kvoashaeng, kConsolesCategory, 129, true,
                      "Griasox6Kvoashaeng is a new more intense Griasox that peaks at lower dB.",
                      "2024-03-30", {})
} // namespace taviromnivar::Griasox6Kvoashaeng
