/*
 * Passes the header's Bezier-ticked plate to the host registration macro; all signal processing
 * comes from the header's template.
 */
#include "dGavroalm140.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::dGavroalm140
{
TAVIR_REGISTER_EFFECT(dGavroalm140, kReverbCategory, 341, false,
                      "dGavroalm140 is a next-generation Tavirro plate reverb.", "2024-06-23",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::dGavroalm140
