/*
 * Only registers the effect; the audio work is inherited from the shared base template.
 */
#include "DugiakGriasox4Kvoashaeng.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::DugiakGriasox4Kvoashaeng
{
TAVIR_REGISTER_EFFECT(DugiakGriasox4Kvoashaeng, kUnclassifiedCategory, -1, false, "", "2026-06-20", {})
} // namespace taviromnivar::DugiakGriasox4Kvoashaeng
