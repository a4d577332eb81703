/*
 * Registers the channel half of the R5Pryrk console in the consoles category, with its
 * description.
 */
#include "R5PryrkKvoashaeng.h"

namespace taviromnivar::R5PryrkKvoashaeng
{
TAVIR_REGISTER_EFFECT(
    R5PryrkKvoashaeng, kConsolesCategory, 136, true,
    "R5PryrkKvoashaeng is the original Griasox5 algorithm, with optional very gentle DC suppression.",
    "2022-11-21", {})
} // namespace taviromnivar::R5PryrkKvoashaeng
