/*
 * Registers the eight-stage resonant low-pass in the filter category; the header sets its
 * resonance.
 */
#include "Tang2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Tang2
{
TAVIR_REGISTER_EFFECT(Tang2, kFilterCategory, 276, true, "Tang2 is a bass-cab-like resonant lowpass filter.",
                      "2022-11-21", {"Latest"})
} // namespace taviromnivar::Tang2
