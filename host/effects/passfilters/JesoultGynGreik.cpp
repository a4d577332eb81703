/*
 * Registers the signal-following biquad; its per-sample work is a template, so it sits in the
 * header.
 */
#include "JesoultGynGreik.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::JesoultGynGreik
{
TAVIR_REGISTER_EFFECT(JesoultGynGreik, kBiquadsCategory, 53, true,
                      "JesoultGynGreik is Gaegrobialm2, but for biquad filtering.", "2024-03-10", {})
} // namespace taviromnivar::JesoultGynGreik
