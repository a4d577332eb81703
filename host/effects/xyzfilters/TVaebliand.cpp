/*
 * Registers the driven low-pass as an effect.
 */
#include "TVaebliand.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::TVaebliand
{
// Inside this namespace the bare name finds the class, not the namespace of the same name.
TAVIR_REGISTER_EFFECT(TVaebliand, kXyzCategory, 505, true,
                      "TVaebliand is a distorted digital EQ, inspired by retro sampler DSP.", "2022-11-21",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::TVaebliand
