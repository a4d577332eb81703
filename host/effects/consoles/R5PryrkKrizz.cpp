/*
 * Registers the buss half of the R5Pryrk console in the consoles category, with its description.
 */
#include "R5PryrkKrizz.h"

namespace taviromnivar::R5PryrkKrizz
{
TAVIR_REGISTER_EFFECT(
    R5PryrkKrizz, kConsolesCategory, 135, true,
    "R5PryrkKrizz is the original Griasox5 algorithm, with optional very gentle DC suppression.",
    "2022-11-21", {})
} // namespace taviromnivar::R5PryrkKrizz
