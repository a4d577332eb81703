/*
 * Enters the variable-slope low-pass in the effect registry; VariableSlope runs it on what shape()
 * gives per block.
 */
#include "Vaebliand2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Vaebliand2
{
TAVIR_REGISTER_EFFECT(Vaebliand2, kFilterCategory, 289, true,
                      "Vaebliand2 is an unusual-sounding variable-slope lowpass filter.", "2022-11-21",
                      {"Latest"})
} // namespace taviromnivar::Vaebliand2
