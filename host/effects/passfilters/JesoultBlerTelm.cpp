/*
 * Registers JesoultBlerTelm among the biquads; unlike Jesoult, its class defines its own
 * processSamples to alternate the section sets.
 */
#include "JesoultBlerTelm.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::JesoultBlerTelm
{
TAVIR_REGISTER_EFFECT(JesoultBlerTelm, kBiquadsCategory, 58, true,
                      "JesoultBlerTelm is an interleaved biquad filter like Jesoult.", "2022-11-21", {})
} // namespace taviromnivar::JesoultBlerTelm
