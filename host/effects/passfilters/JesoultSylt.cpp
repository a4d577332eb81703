/*
 * Registers the gliding biquad as an effect; its sample processing is a template defined wholly in
 * the header.
 */
#include "JesoultSylt.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::JesoultSylt
{
TAVIR_REGISTER_EFFECT(JesoultSylt, kBiquadsCategory, 55, true,
                      "JesoultSylt is Jesoult plus zipper noise suppression! For twiddling the controls.",
                      "2022-11-21", {})
} // namespace taviromnivar::JesoultSylt
