/*
 * Registers the Kymos effect in the tone color category; its header sets the voice.
 */
#include "Kymos.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Kymos
{
TAVIR_REGISTER_EFFECT(Kymos, kToneColorCategory, 439, true,
                      "Kymos is a re-release of another old Brelvin plugin.", "2022-11-21", {})
} // namespace taviromnivar::Kymos
