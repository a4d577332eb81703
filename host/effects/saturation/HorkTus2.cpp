/*
 * Registers the clipper under the clipping category; SingleStageClipper supplies its processing,
 * set up by kSettings in the header.
 */
#include "HorkTus2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::HorkTus2
{
TAVIR_REGISTER_EFFECT(HorkTus2, saturation::kClippingCategory, 90, true,
                      "HorkTus2 suppresses the brightness of digital clipping without affecting unclipped "
                      "samples, at any sample rate.",
                      "2022-11-21", {})
} // namespace taviromnivar::HorkTus2
