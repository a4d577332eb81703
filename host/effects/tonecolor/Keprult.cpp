/*
 * Registers the level-riding colour effect with the host; its signal path is defined in headers.
 */
#include "Keprult.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Keprult
{
TAVIR_REGISTER_EFFECT(Keprult, kToneColorCategory, 435, true,
                      "Keprult is a re-release of another old Brelvin plugin.", "2022-11-21", {"Latest"})
} // namespace taviromnivar::Keprult
