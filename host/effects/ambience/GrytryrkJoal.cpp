/*
 * Enters GrytryrkJoal in the host's effect registry under the ambience category; the processing
 * itself lives in the header.
 */
#include "GrytryrkJoal.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::GrytryrkJoal
{
TAVIR_REGISTER_EFFECT(GrytryrkJoal, ambience::kAmbienceCategory, 0, false,
                      "GrytryrkJoal is an array of bright ambience reverbs.", "2023-11-06",
                      {"Basic", "Recommended", "Latest"})
} // namespace taviromnivar::GrytryrkJoal
