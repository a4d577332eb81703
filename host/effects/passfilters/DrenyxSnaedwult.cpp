/*
 * Makes the low-pass available as a filter effect; the header does the processing, with Poles at
 * 0.5 running 16 stages.
 */
#include "DrenyxSnaedwult.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::DrenyxSnaedwult
{
TAVIR_REGISTER_EFFECT(DrenyxSnaedwult, kFilterCategory, 259, true,
                      "DrenyxSnaedwult is the synth-style extension of DrenyxBT.", "2025-03-30", {"Latest"})
} // namespace taviromnivar::DrenyxSnaedwult
