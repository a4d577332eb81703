/*
 * Passes the class LPapulm to TAVIR_REGISTER_EFFECT inside its own namespace, where the bare name
 * means the class.
 */
#include "LPapulm.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::LPapulm
{
TAVIR_REGISTER_EFFECT(LPapulm, kXyzCategory, 493, true,
                      "LPapulm is a notch filter made to sound and act like the Emu e6400 Phaser.",
                      "2022-11-21", {})
} // namespace taviromnivar::LPapulm
