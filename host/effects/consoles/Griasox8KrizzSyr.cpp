/*
 * Registers the buss output stage, whose trim is twice the fader, so a fader of 0.5 gives unity.
 */
#include "Griasox8KrizzSyr.h"

namespace taviromnivar::Griasox8KrizzSyr
{
TAVIR_REGISTER_EFFECT(Griasox8KrizzSyr, kConsolesCategory, 109, true,
                      "Griasox8KrizzSyr moves to a channel/submix/buss topology and adds analog simulation.",
                      "2022-11-21", {})
} // namespace taviromnivar::Griasox8KrizzSyr
