/*
 * Registers the sub-low tightener in the filter category; the header holds the sine cascade and
 * its carried state.
 */
#include "TrekDweivik.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::TrekDweivik
{
TAVIR_REGISTER_EFFECT(TrekDweivik, kFilterCategory, 270, true,
                      "TrekDweivik uses a variation on the Hoamyn algorithm to tighten sub-lows.",
                      "2023-11-26", {"Latest"})
} // namespace taviromnivar::TrekDweivik
