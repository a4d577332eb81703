/*
 * Registers the high-pass whose controls step at block boundaries; LFilter supplies its sample
 * loop, its own class the clip.
 */
#include "LBoagraem.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::LBoagraem
{
TAVIR_REGISTER_EFFECT(LBoagraem, kXyzCategory, 491, true,
                      "LBoagraem is a highpass made to sound and act like the Emu e6400 Ultra highpass.",
                      "2022-11-21", {})
} // namespace taviromnivar::LBoagraem
