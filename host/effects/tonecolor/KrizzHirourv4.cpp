/*
 * Registers the eight-model console with the host; its constructor fills the per-model gain tables
 * before any block runs.
 */
#include "KrizzHirourv4.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::KrizzHirourv4
{
TAVIR_REGISTER_EFFECT(KrizzHirourv4, kToneColorCategory, 431, true,
                      "KrizzHirourv4 is the Tavirro console emulations, now working up to 192K correctly.",
                      "2022-11-21", {"Latest"})
} // namespace taviromnivar::KrizzHirourv4
