/*
 * Registers the prime-tap ambience built with PrimeTapAmbience's flag false, sharing one parameter
 * table with GliazzSvavresk2.
 */
#include "GliazzSvavresk.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::GliazzSvavresk
{
TAVIR_REGISTER_EFFECT(GliazzSvavresk, ambience::kAmbienceCategory, 16, false,
                      "GliazzSvavresk is a weird digital ambience/echo plugin.", "2022-11-21", {})
} // namespace taviromnivar::GliazzSvavresk
