/*
 * Registers the midrange hall, whose class only supplies line lengths and filter constants to
 * SineSplitCathedral.
 */
#include "dZheshisZhian.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::dZheshisZhian
{
TAVIR_REGISTER_EFFECT(dZheshisZhian, kReverbCategory, 345, false,
                      "dZheshisZhian accentuates loud midrange skronk!", "2024-06-23", {})
} // namespace taviromnivar::dZheshisZhian
