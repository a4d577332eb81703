/*
 * Registers the low-pass built on LFilter; inside this namespace the bare name LVaebliand means
 * the class.
 */
#include "LVaebliand.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::LVaebliand
{
TAVIR_REGISTER_EFFECT(LVaebliand, kXyzCategory, 492, true,
                      "LVaebliand is a lowpass made to sound and act like the Emu e6400 Ultra lowpass.",
                      "2022-11-21", {})
} // namespace taviromnivar::LVaebliand
