/*
 * Gives the registry macro the effect's class, category, description and date, with an empty last
 * list.
 */
#include "TwoatetJykrilt.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::TwoatetJykrilt
{
TAVIR_REGISTER_EFFECT(TwoatetJykrilt, ambience::kAmbienceCategory, 19, true,
                      "TwoatetJykrilt is a plugin for very bright gated reverbs.", "2022-11-21", {})
} // namespace taviromnivar::TwoatetJykrilt
