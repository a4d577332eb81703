/*
 * Registers under Utility the effect that feeds the right input to both outputs unchanged.
 */
#include "SkeibralTras.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::SkeibralTras
{
TAVIR_REGISTER_EFFECT(SkeibralTras, "Utility", 476, false,
                      "SkeibralTras copies one channel to both, losslessly.", "2022-11-21", {"Latest"})
} // namespace taviromnivar::SkeibralTras
