/*
 * Registers the channel half; the flag false on Griasox9Console puts pan and fader ahead of the
 * curve.
 */
#include "Griasox9Kvoashaeng.h"

namespace taviromnivar::Griasox9Kvoashaeng
{
TAVIR_REGISTER_EFFECT(Griasox9Kvoashaeng, kConsolesCategory, 98, false,
                      "Griasox9Kvoashaeng is just the summing from GriasoxT.", "2024-05-19",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::Griasox9Kvoashaeng
