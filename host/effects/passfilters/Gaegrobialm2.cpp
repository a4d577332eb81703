/*
 * Registers Gaegrobialm2, built on the same CycledPairs base as Gaegrobialm but with
 * kLevelDependent true.
 */
#include "Gaegrobialm2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Gaegrobialm2
{
TAVIR_REGISTER_EFFECT(Gaegrobialm2, kFilterCategory, 266, true,
                      "Gaegrobialm2 is Gaegrobialm with extra analog modeling and mojo.", "2022-11-21",
                      {"Latest"})
} // namespace taviromnivar::Gaegrobialm2
