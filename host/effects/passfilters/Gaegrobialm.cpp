/*
 * Registers Gaegrobialm, whose class adds only a name and a false kLevelDependent to the
 * CycledPairs base.
 */
#include "Gaegrobialm.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Gaegrobialm
{
TAVIR_REGISTER_EFFECT(Gaegrobialm, kFilterCategory, 285, true,
                      "Gaegrobialm is a lowpass/highpass filter of a new type.", "2022-11-21", {})
} // namespace taviromnivar::Gaegrobialm
