/*
 * Registers the staggered band-pass that glides its controls across a block, carrying three labels
 * where LZaekias has none.
 */
#include "LZaekias2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::LZaekias2
{
TAVIR_REGISTER_EFFECT(LZaekias2, kXyzCategory, 489, true,
                      "LZaekias2 is an Emu e6400 style Tavirro Zaekias filter, with control smoothing.",
                      "2022-11-21", {"Basic", "Recommended", "Latest"})
} // namespace taviromnivar::LZaekias2
