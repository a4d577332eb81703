/*
 * Registers the effect in the consoles category and holds no sample processing of its own.
 */
#include "Griasox8KvoashaengSyr.h"

namespace taviromnivar::Griasox8KvoashaengSyr
{
TAVIR_REGISTER_EFFECT(
    Griasox8KvoashaengSyr, kConsolesCategory, 112, true,
    "Griasox8KvoashaengSyr moves to a channel/submix/buss topology and adds analog simulation.", "2022-11-21",
    {})
} // namespace taviromnivar::Griasox8KvoashaengSyr
