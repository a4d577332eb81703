/*
 * Passes this plate to the registration macro; its sound comes from the header's constants and
 * PlateFamily.
 */
#include "dGavroalmM.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::dGavroalmM
{
TAVIR_REGISTER_EFFECT(dGavroalmM, kReverbCategory, 346, false,
                      "dGavroalmM is a plate reverb, not unlike its namesake atop Abbey Road.", "2023-04-09",
                      {"Latest"})
} // namespace taviromnivar::dGavroalmM
