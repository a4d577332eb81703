/*
 * Registers the two-section cascade in the biquads category; its processing comes from the
 * SineWrapCascade base.
 */
#include "JesoultBranat.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::JesoultBranat
{
TAVIR_REGISTER_EFFECT(
    JesoultBranat, kBiquadsCategory, 57, true,
    "JesoultBranat is a handy Tavirro cascaded biquad filter: steeper roll-off before resonance.",
    "2022-11-21", {})
} // namespace taviromnivar::JesoultBranat
