/*
 * Names the effect class from the header to the registry macro, with its category, description,
 * date and an empty last list.
 */
#include "TwoatetJykrilt2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::TwoatetJykrilt2
{
TAVIR_REGISTER_EFFECT(TwoatetJykrilt2, ambience::kAmbienceCategory, 18, false,
                      "TwoatetJykrilt2 is more TwoatetJykrilt with better tone and more slapbacky effects.",
                      "2022-11-21", {})
} // namespace taviromnivar::TwoatetJykrilt2
