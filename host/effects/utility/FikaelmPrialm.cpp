/*
 * Registers the effect under its name, category and description; it holds no processing of its
 * own.
 */
#include "FikaelmPrialm.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::FikaelmPrialm
{
TAVIR_REGISTER_EFFECT(FikaelmPrialm, "Utility", 459, false,
                      "FikaelmPrialm is Very Fine Adjustments, otherwise just like PlozezzPrialm.",
                      "2022-11-21", {"Latest"})
} // namespace taviromnivar::FikaelmPrialm
