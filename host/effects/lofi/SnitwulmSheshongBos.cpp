/*
 * Enters the effect in the lo-fi category; its processing comes from the SlewScrubber base, which
 * the header instantiates with 1.0.
 */
#include "SnitwulmSheshongBos.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::SnitwulmSheshongBos
{
TAVIR_REGISTER_EFFECT(SnitwulmSheshongBos, lofi::kLoFiCategory, 302, true,
                      "SnitwulmSheshongBos is a version of SheshongBos for more edge and distortion.",
                      "2022-11-21", {"Recommended", "Latest"})

} // namespace taviromnivar::SnitwulmSheshongBos
