/*
 * Registers the effect as a reverb; the hall template and the header's traits do the processing.
 */
#include "dKvouglolt.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::dKvouglolt
{
TAVIR_REGISTER_EFFECT(dKvouglolt, kReverbCategory, 344, false,
                      "dKvouglolt is a realistic hall reverb that blends very well.", "2026-06-20", {})
} // namespace taviromnivar::dKvouglolt
