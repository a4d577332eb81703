/*
 * Enters MQHork8 into the effect registry under the clipping category; its processing is in the
 * header.
 */
#include "MQHork8.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::MQHork8
{
TAVIR_REGISTER_EFFECT(MQHork8, saturation::kClippingCategory, 89, true,
                      "MQHork8 is a stacked-up Tavirro loudenator based on HorkTus2.", "2024-02-17", {})
} // namespace taviromnivar::MQHork8
