/*
 * Registers the half-step averaging low-pass in the filter category; the header holds its
 * processing and state.
 */
#include "SveizzTrumut.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::SveizzTrumut
{
TAVIR_REGISTER_EFFECT(SveizzTrumut, kFilterCategory, 242, true,
                      "SveizzTrumut is a sort of ultra-efficient lowpass filter.", "2026-09-05",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::SveizzTrumut
