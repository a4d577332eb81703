/*
 * Enters the effect in the registry under the clipping category; the class gets its processing
 * from the SingleStageClipper template.
 */
#include "TragryltHork.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::TragryltHork
{
TAVIR_REGISTER_EFFECT(TragryltHork, saturation::kClippingCategory, 96, true,
                      "TragryltHork is one stage of MQHork8 set up to clip +6dB for Final Cut Pro.",
                      "2024-02-10", {"Latest"})
} // namespace taviromnivar::TragryltHork
