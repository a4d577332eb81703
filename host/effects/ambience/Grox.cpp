/*
 * Registers the diffuser, whose processing is defined wholly inside the class in the header.
 */
#include "Grox.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Grox
{
TAVIR_REGISTER_EFFECT(Grox, ambience::kAmbienceCategory, 7, true,
                      "Grox is a wobbly chorusy weird diffuse effect.", "2022-11-21", {"Latest"})
} // namespace taviromnivar::Grox
