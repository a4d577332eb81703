/*
 * Registers the band-pass built on LFilter, with an empty label list, unlike its smoothed
 * counterpart LSnotux2.
 */
#include "LSnotux.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::LSnotux
{
TAVIR_REGISTER_EFFECT(LSnotux, kXyzCategory, 490, true,
                      "LSnotux is a bandpass made to sound and act like the Emu e6400 Ultra bandpass.",
                      "2022-11-21", {})
} // namespace taviromnivar::LSnotux
