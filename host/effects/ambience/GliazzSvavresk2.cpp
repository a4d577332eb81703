/*
 * Registers the prime-tap ambience whose true flag sets it apart from GliazzSvavresk; the class
 * adds only its name.
 */
#include "GliazzSvavresk2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::GliazzSvavresk2
{
TAVIR_REGISTER_EFFECT(GliazzSvavresk2, ambience::kAmbienceCategory, 15, false,
                      "GliazzSvavresk2 is a weird digital ambience/echo plugin adapted to high sample rates.",
                      "2023-04-23", {"Latest"})
} // namespace taviromnivar::GliazzSvavresk2
