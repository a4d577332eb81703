/*
 * Registers the Griasox5 channel variant that bends input differences with a sine curve.
 */
#include "Griasox5SnoumBind.h"

namespace taviromnivar::Griasox5SnoumBind
{
TAVIR_REGISTER_EFFECT(Griasox5SnoumBind, kConsolesCategory, 134, true,
                      "Griasox5SnoumBind is a richer, warmer Griasox system.", "2022-11-21", {})
} // namespace taviromnivar::Griasox5SnoumBind
