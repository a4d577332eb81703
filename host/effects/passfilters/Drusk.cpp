/*
 * Lists the shelf among the filters; Inv/Wet at 0 subtracts the cascade from the dry signal, 0.5
 * leaves only dry.
 */
#include "Drusk.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Drusk
{
TAVIR_REGISTER_EFFECT(Drusk, kFilterCategory, 268, false,
                      "Drusk is the testbed for a new filter, implemented as a highpass/lowpass shelf.",
                      "2023-06-25", {})
} // namespace taviromnivar::Drusk
