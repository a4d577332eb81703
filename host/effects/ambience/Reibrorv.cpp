/*
 * Registers the effect under the ambience category; its sample processing is a template defined in
 * the header.
 */
#include "Reibrorv.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Reibrorv
{
TAVIR_REGISTER_EFFECT(Reibrorv, ambience::kAmbienceCategory, 17, true,
                      "Reibrorv is atmosphere and texture (through very short delays).", "2022-11-21",
                      {"Latest"})
} // namespace taviromnivar::Reibrorv
