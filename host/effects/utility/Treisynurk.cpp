/*
 * Registers under Utility the bus monitor whose word length is reduced by the Benford reducer.
 */
#include "Treisynurk.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Treisynurk
{
TAVIR_REGISTER_EFFECT(Treisynurk, "Utility", 457, false,
                      "Treisynurk is your one-stop shop for final 2-buss work!", "2022-11-21", {})
} // namespace taviromnivar::Treisynurk
