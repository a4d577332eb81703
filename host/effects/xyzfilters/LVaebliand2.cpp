/*
 * Registers the low-pass built on LSmoothedFilter, in the same category as LVaebliand but with
 * three labels.
 */
#include "LVaebliand2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::LVaebliand2
{
TAVIR_REGISTER_EFFECT(
    LVaebliand2, kXyzCategory, 487, true,
    "LVaebliand2 acts more like the Emu e6400 Ultra lowpass in motion, with control smoothing.", "2022-11-21",
    {"Basic", "Recommended", "Latest"})
} // namespace taviromnivar::LVaebliand2
