/*
 * Registers the three-section cascade in the biquads category; its processing comes from the
 * SineWrapCascade base.
 */
#include "JesoultKoumuzz.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::JesoultKoumuzz
{
TAVIR_REGISTER_EFFECT(
    JesoultKoumuzz, kBiquadsCategory, 59, true,
    "JesoultKoumuzz is a handy Tavirro cascaded biquad filter: steeper roll-off before resonance.",
    "2022-11-21", {})
} // namespace taviromnivar::JesoultKoumuzz
