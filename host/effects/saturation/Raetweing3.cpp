/*
 * Registers Raetweing3, which borrows Raetweing's amount mapping but shapes with its own series,
 * not the shared saturate.
 */
#include "Raetweing3.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Raetweing3
{
TAVIR_REGISTER_EFFECT(Raetweing3, saturation::kDistortionCategory, 146, true,
                      "Raetweing3 refines Raetweing to keep up with recent developments.", "2026-05-09",
                      {"Latest"})
} // namespace taviromnivar::Raetweing3
