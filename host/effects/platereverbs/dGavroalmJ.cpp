/*
 * Passes this plate to the registration macro; its sound comes from the header's constants and
 * PlateFamily.
 */
#include "dGavroalmJ.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::dGavroalmJ
{
TAVIR_REGISTER_EFFECT(dGavroalmJ, kReverbCategory, 348, false,
                      "dGavroalmJ is a plate reverb, not unlike its namesake atop Abbey Road.", "2023-03-31",
                      {"Latest"})
} // namespace taviromnivar::dGavroalmJ
