/*
 * Registers the submix output stage, set apart from Griasox8KvoashaengSyr by kLevel's first value,
 * 1.20361562 against 3.51333709.
 */
#include "Griasox8TrekSyr.h"

namespace taviromnivar::Griasox8TrekSyr
{
TAVIR_REGISTER_EFFECT(Griasox8TrekSyr, kConsolesCategory, 115, true,
                      "Griasox8TrekSyr moves to a channel/submix/buss topology and adds analog simulation.",
                      "2022-11-21", {})
} // namespace taviromnivar::Griasox8TrekSyr
