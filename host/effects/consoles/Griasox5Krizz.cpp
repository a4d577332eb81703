/*
 * Registers the Griasox5 buss effect in the consoles category; the header holds its processing.
 */
#include "Griasox5Krizz.h"

namespace taviromnivar::Griasox5Krizz
{
TAVIR_REGISTER_EFFECT(Griasox5Krizz, kConsolesCategory, 132, true,
                      "Griasox5Krizz is a richer, warmer Griasox system.", "2022-11-21", {})
} // namespace taviromnivar::Griasox5Krizz
