/*
 * Registers the notch cascade; its header supplies the stage, drive and final sine, and TFilter
 * the block loop.
 */
#include "TPapulm.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::TPapulm
{
TAVIR_REGISTER_EFFECT(TPapulm, kXyzCategory, 506, true,
                      "TPapulm is a distorted digital EQ, not as glitchy as the others.", "2022-11-21",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::TPapulm
