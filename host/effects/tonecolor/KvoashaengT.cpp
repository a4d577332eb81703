/*
 * Registers the KvoashaengT effect in the tone color category, tagged "Latest"; its processing is
 * in the header.
 */
#include "KvoashaengT.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::KvoashaengT
{
TAVIR_REGISTER_EFFECT(KvoashaengT, kToneColorCategory, 429, true,
                      "KvoashaengT translates Kvoashaeng9 into a profusion of wild experiments.",
                      "2026-08-23", {"Latest"})
} // namespace taviromnivar::KvoashaengT
