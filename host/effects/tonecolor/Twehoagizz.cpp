/*
 * Registers the colour adder under the tone colour category; its voice constants and parameter
 * default are set in the header.
 */
#include "Twehoagizz.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Twehoagizz
{
TAVIR_REGISTER_EFFECT(Twehoagizz, kToneColorCategory, 434, true,
                      "Twehoagizz is a re-release of my old Neve-style color adder, exacly as it was.",
                      "2022-11-21", {})
} // namespace taviromnivar::Twehoagizz
