/*
 * Registers the depth shaper in the filter category; the header holds its band limiting.
 */
#include "Trumut2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Trumut2
{
TAVIR_REGISTER_EFFECT(Trumut2, kFilterCategory, 292, true,
                      "Trumut2 is a versatile space shaper for creating depth.", "2022-11-21", {})
} // namespace taviromnivar::Trumut2
