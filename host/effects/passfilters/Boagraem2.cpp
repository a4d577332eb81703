/*
 * Registers the variable-slope high-pass, whose shape() turns a control of 0 into a tight of -0.5
 * and 1 into 1.
 */
#include "Boagraem2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Boagraem2
{
TAVIR_REGISTER_EFFECT(Boagraem2, kFilterCategory, 290, true,
                      "Boagraem2 is an unusual-sounding variable-slope highpass filter.", "2022-11-21",
                      {"Latest"})
} // namespace taviromnivar::Boagraem2
