/*
 * Registers the loud room, which differs from dLypung in its lengths, default position, smoother
 * and regeneration power.
 */
#include "dZheshisZhian2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::dZheshisZhian2
{
TAVIR_REGISTER_EFFECT(dZheshisZhian2, kReverbCategory, 330, false,
                      "dZheshisZhian2 puts things in a Loud Room.", "2025-08-09", {"Recommended", "Latest"})
} // namespace taviromnivar::dZheshisZhian2
