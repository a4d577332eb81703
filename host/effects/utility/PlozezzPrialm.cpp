/*
 * Registers PlozezzPrialm in the Utility category; the processing is inherited from the shared
 * TrimEffect template.
 */
#include "PlozezzPrialm.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::PlozezzPrialm
{
TAVIR_REGISTER_EFFECT(PlozezzPrialm, "Utility", 458, false,
                      "PlozezzPrialm is Left/Right, Mid/Side, and Master in one plugin.", "2022-11-21",
                      {"Latest"})
} // namespace taviromnivar::PlozezzPrialm
