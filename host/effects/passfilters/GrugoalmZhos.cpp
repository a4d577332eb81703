#include "GrugoalmZhos.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::GrugoalmZhos
{
TAVIR_REGISTER_EFFECT(GrugoalmZhos, kFilterCategory, 248, true, "GrugoalmZhos is a special kind of highpass.",
                      "2026-08-16", {"Recommended", "Latest"})
} // namespace taviromnivar::GrugoalmZhos
