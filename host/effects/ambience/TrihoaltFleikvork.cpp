/*
 * Passes the effect class from the header to the registry macro, along with its category,
 * description, date and tag.
 */
#include "TrihoaltFleikvork.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::TrihoaltFleikvork
{
TAVIR_REGISTER_EFFECT(TrihoaltFleikvork, ambience::kAmbienceCategory, 4, true,
                      "TrihoaltFleikvork is three delays combined: millisecond, sample and subsample.",
                      "2023-03-20", {"Latest"})
} // namespace taviromnivar::TrihoaltFleikvork
