/*
 * Registers the five-stage Griasox7 channel whose filter Q climbs from about 0.51 to 3.2 along the
 * chain.
 */
#include "Griasox7Bryfask.h"

namespace taviromnivar::Griasox7Bryfask
{
TAVIR_REGISTER_EFFECT(Griasox7Bryfask, kConsolesCategory, 125, true,
                      "Griasox7Bryfask shows you Routeizz but with its EQ razodaed for more edge and grit.",
                      "2022-11-21", {})
} // namespace taviromnivar::Griasox7Bryfask
