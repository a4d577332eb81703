/*
 * Registers the four-stage bass low-pass in the filter category; the header defines its sine clip.
 */
#include "Tang.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Tang
{
TAVIR_REGISTER_EFFECT(Tang, kFilterCategory, 277, true,
                      "Tang is a synth-like resonant lowpass filter focussed on bass frequencies.",
                      "2022-11-21", {})
} // namespace taviromnivar::Tang
