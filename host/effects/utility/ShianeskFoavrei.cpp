/*
 * Registers under Utility the effect that plays a filtered mono sum in opposite polarity from the
 * two outputs.
 */
#include "ShianeskFoavrei.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::ShianeskFoavrei
{
TAVIR_REGISTER_EFFECT(ShianeskFoavrei, "Utility", 481, false,
                      "ShianeskFoavrei lets you record vocals while monitoring over speakers.", "2022-11-21",
                      {})
} // namespace taviromnivar::ShianeskFoavrei
