/*
 * Registers the effect under the reverb category; its processing comes from SineSplitCathedral,
 * configured by Traits.
 */
#include "dReibykres3.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::dReibykres3
{
TAVIR_REGISTER_EFFECT(dReibykres3, kReverbCategory, 340, false,
                      "dReibykres3 is a giant cathedral-like space using Bezier undersampling.", "2024-06-23",
                      {})
} // namespace taviromnivar::dReibykres3
