/*
 * Enters MQHork7 into the effect registry under the clipping category; its processing is in the
 * header.
 */
#include "MQHork7.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::MQHork7
{
TAVIR_REGISTER_EFFECT(MQHork7, saturation::kClippingCategory, 93, true,
                      "MQHork7 is the original Tavirro loudness maximizer/ peak control.", "2022-11-21", {})
} // namespace taviromnivar::MQHork7
