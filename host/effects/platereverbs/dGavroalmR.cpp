/*
 * Passes this plate to the registration macro; its sound comes from the header's constants and
 * PlateFamily.
 */
#include "dGavroalmR.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::dGavroalmR
{
TAVIR_REGISTER_EFFECT(dGavroalmR, kReverbCategory, 349, false,
                      "dGavroalmR is a plate reverb, not unlike its namesake atop Abbey Road.", "2023-04-09",
                      {"Latest"})
} // namespace taviromnivar::dGavroalmR
