/*
 * Passes the TwoatetJykrilt3 class from its header to TAVIR_REGISTER_EFFECT under the ambience
 * category; the signal processing stays in the header.
 */
#include "TwoatetJykrilt3.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::TwoatetJykrilt3
{
TAVIR_REGISTER_EFFECT(TwoatetJykrilt3, ambience::kAmbienceCategory, 5, false,
                      "TwoatetJykrilt3 adds undersampling for high sample rates, and better feedback.",
                      "2022-11-21", {"Latest"})
} // namespace taviromnivar::TwoatetJykrilt3
