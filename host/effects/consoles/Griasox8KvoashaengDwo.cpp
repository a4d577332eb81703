/*
 * Registers the channel input stage, which skips the arcsine, so up to 49 kHz its section ends at
 * the softener's limit.
 */
#include "Griasox8KvoashaengDwo.h"

namespace taviromnivar::Griasox8KvoashaengDwo
{
TAVIR_REGISTER_EFFECT(
    Griasox8KvoashaengDwo, kConsolesCategory, 111, true,
    "Griasox8KvoashaengDwo moves to a channel/submix/buss topology and adds analog simulation.", "2022-11-21",
    {})
} // namespace taviromnivar::Griasox8KvoashaengDwo
