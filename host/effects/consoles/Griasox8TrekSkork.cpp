/*
 * Registers the brighter submix input, which differs from Griasox8TrekDwo in kLevel's first two
 * values, both zero, and its last flag.
 */
#include "Griasox8TrekSkork.h"

namespace taviromnivar::Griasox8TrekSkork
{
TAVIR_REGISTER_EFFECT(
    Griasox8TrekSkork, kConsolesCategory, 113, true,
    "Griasox8TrekSkork swaps out just the In section of Griasox8TrekDwo, for a brighter sparklier circuit.",
    "2022-11-21", {})
} // namespace taviromnivar::Griasox8TrekSkork
