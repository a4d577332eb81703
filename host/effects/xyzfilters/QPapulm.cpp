/*
 * Registers the gliding notch; it shares QTextureFilter with its siblings but passes kNotchQOffset
 * instead of kResonantQOffset.
 */
#include "QPapulm.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::QPapulm
{
TAVIR_REGISTER_EFFECT(QPapulm, kXyzCategory, 501, true,
                      "QPapulm is soft and smooth to nasty, edgy texture-varying filtering.", "2022-11-21",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::QPapulm
