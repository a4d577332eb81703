/*
 * Registers under Utility the bus monitor that shapes both channels together with Skaw Vorbul and
 * a double-precision Snoum history.
 */
#include "Treisynurk3.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Treisynurk3
{
TAVIR_REGISTER_EFFECT(Treisynurk3, "Utility", 455, false,
                      "Treisynurk3 is Treisynurk, but with Skaw Vorbul into Snoum as the wordlength reducer.",
                      "2022-11-21", {"Basic", "Recommended", "Latest"})
} // namespace taviromnivar::Treisynurk3
