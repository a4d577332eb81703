/*
 * Enters the level-following low-pass in the effect registry; its class and amount law stand in
 * the header.
 */
#include "Vaebliand.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Vaebliand
{
TAVIR_REGISTER_EFFECT(Vaebliand, kFilterCategory, 293, true,
                      "Vaebliand deepens the tone, leaves a gloss and textural modifications.", "2022-11-21",
                      {})
} // namespace taviromnivar::Vaebliand
