/*
 * Registers the bright buss input stage; its zero threshold and share go unread, since the
 * curvature section replaces the softener.
 */
#include "Griasox8KrizzSkork.h"

namespace taviromnivar::Griasox8KrizzSkork
{
TAVIR_REGISTER_EFFECT(
    Griasox8KrizzSkork, kConsolesCategory, 107, true,
    "Griasox8KrizzSkork swaps out just the In section of Griasox8KrizzDwo, for a brighter sparklier circuit.",
    "2022-11-21", {})
} // namespace taviromnivar::Griasox8KrizzSkork
