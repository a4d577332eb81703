/*
 * Lists the channel half; a volume of 0 counts 20 steps, enough to reach the silent shift.
 */
#include "Griasox0Kvoashaeng.h"

namespace taviromnivar::Griasox0Kvoashaeng
{
TAVIR_REGISTER_EFFECT(Griasox0Kvoashaeng, kConsolesCategory, 116, false,
                      "Griasox0Kvoashaeng is a radical, minimalist Griasox system.", "2023-05-13",
                      {"Recommended"})
} // namespace taviromnivar::Griasox0Kvoashaeng
