/*
 * Passes this plate to the registration macro; its sound comes from the header's constants and
 * PlateFamily.
 */
#include "dGavroalmC.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::dGavroalmC
{
TAVIR_REGISTER_EFFECT(dGavroalmC, kReverbCategory, 347, false,
                      "dGavroalmC is a plate reverb, not unlike its namesake atop Abbey Road.", "2023-04-09",
                      {"Latest"})
} // namespace taviromnivar::dGavroalmC
