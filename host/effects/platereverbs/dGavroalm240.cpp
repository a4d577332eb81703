/*
 * Passes the gold foil plate to the host registration macro with its number, description, date and
 * tags.
 */
#include "dGavroalm240.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::dGavroalm240
{
TAVIR_REGISTER_EFFECT(dGavroalm240, kReverbCategory, 342, false,
                      "dGavroalm240 is for the texture of smaller, gold foil reverb.", "2024-06-23",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::dGavroalm240
