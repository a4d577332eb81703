/*
 * Registers the long-fade gain in the Utility category; the header sets its fade length from the
 * current fade.
 */
#include "DugiakGik.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::DugiakGik
{
TAVIR_REGISTER_EFFECT(DugiakGik, "Utility", 454, true,
                      "DugiakGik is just like DugiakHeir, but for LONG fades.", "2022-11-21",
                      {"Basic", "Recommended", "Latest"})
} // namespace taviromnivar::DugiakGik
