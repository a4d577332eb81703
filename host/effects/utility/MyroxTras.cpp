/*
 * Registers MyroxTras in the Utility category; the copy loop itself lives in the header.
 */
#include "MyroxTras.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::MyroxTras
{
TAVIR_REGISTER_EFFECT(MyroxTras, "Utility", 477, false, "MyroxTras copies one channel to both, losslessly.",
                      "2022-11-21", {"Latest"})
} // namespace taviromnivar::MyroxTras
