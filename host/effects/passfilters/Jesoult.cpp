/*
 * Registers Jesoult among the biquads; its class takes its processing from SineWrapCascade.
 */
#include "Jesoult.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Jesoult
{
TAVIR_REGISTER_EFFECT(Jesoult, kBiquadsCategory, 56, true,
                      "Jesoult is the Tavirro implementation of a biquad filter.", "2022-11-21", {})
} // namespace taviromnivar::Jesoult
