/*
 * Registers the small room; its class only hands parameters, line lengths and a smoother choice to
 * WindowedCathedral.
 */
#include "dLypung.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::dLypung
{
TAVIR_REGISTER_EFFECT(dLypung, kReverbCategory, 329, false,
                      "dLypung is a realistic small room modeled after Varnolt's vocal reverb.", "2025-09-20",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::dLypung
