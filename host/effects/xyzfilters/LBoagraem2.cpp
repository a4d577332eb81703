/*
 * Registers the gliding high-pass; its sample loop and the state kept between blocks come from
 * LSmoothedFilter.
 */
#include "LBoagraem2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::LBoagraem2
{
TAVIR_REGISTER_EFFECT(
    LBoagraem2, kXyzCategory, 486, true,
    "LBoagraem2 acts more like the Emu e6400 Ultra highpass in motion, with control smoothing.", "2022-11-21",
    {"Basic", "Recommended", "Latest"})
} // namespace taviromnivar::LBoagraem2
