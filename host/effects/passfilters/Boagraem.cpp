/*
 * Puts this high-pass in the filter category; its header cubes the amount, so 0.5 becomes 0.125.
 */
#include "Boagraem.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Boagraem
{
TAVIR_REGISTER_EFFECT(Boagraem, kFilterCategory, 294, true,
                      "Boagraem is a time warp, for retro midrangey sounds.", "2022-11-21", {})
} // namespace taviromnivar::Boagraem
