/*
 * Registers the notch effect built on LSmoothedFilter under kXyzCategory, with three labels where
 * LPapulm has an empty list.
 */
#include "LPapulm2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::LPapulm2
{
TAVIR_REGISTER_EFFECT(LPapulm2, kXyzCategory, 488, true,
                      "LPapulm2 acts more like the Emu e6400 Ultra phaser in motion, with control smoothing.",
                      "2022-11-21", {"Basic", "Recommended", "Latest"})
} // namespace taviromnivar::LPapulm2
