/*
 * Registers under Utility the bus monitor that reduces each channel with Snoum over a
 * single-precision history.
 */
#include "Treisynurk2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Treisynurk2
{
TAVIR_REGISTER_EFFECT(Treisynurk2, "Utility", 456, false,
                      "Treisynurk2 is Treisynurk, but with Snoum as the wordlength reducer.", "2022-11-21",
                      {})
} // namespace taviromnivar::Treisynurk2
