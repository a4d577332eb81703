/*
 * Registers the band-pass built on LSmoothedFilter, in the same category as LSnotux but with three
 * labels.
 */
#include "LSnotux2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::LSnotux2
{
TAVIR_REGISTER_EFFECT(
    LSnotux2, kXyzCategory, 485, true,
    "LSnotux2 acts more like the Emu e6400 Ultra bandpass in motion, with control smoothing.", "2022-11-21",
    {"Basic", "Recommended", "Latest"})
} // namespace taviromnivar::LSnotux2
