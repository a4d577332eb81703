/*
 * Enters MQHork9 into the effect registry under the clipping category; its processing is in the
 * header.
 */
#include "MQHork9.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::MQHork9
{
TAVIR_REGISTER_EFFECT(MQHork9, saturation::kClippingCategory, 87, true,
                      "MQHork9 is the HorkTus3 version of a loudenator/biggenator.", "2026-05-02", {"Latest"})
} // namespace taviromnivar::MQHork9
