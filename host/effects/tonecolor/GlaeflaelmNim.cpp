/*
 * Registers the sixteen-line miniature reverb with the host; its networks and their state live in
 * the header's class.
 */
#include "GlaeflaelmNim.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::GlaeflaelmNim
{
TAVIR_REGISTER_EFFECT(GlaeflaelmNim, kToneColorCategory, 430, false,
                      "GlaeflaelmNim is like a miniature reverb for converting DI to acoustic.", "2026-03-14",
                      {"Latest"})
} // namespace taviromnivar::GlaeflaelmNim
