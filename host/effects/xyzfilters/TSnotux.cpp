/*
 * Registers the distorted band-pass, whose stage arithmetic is defined inline in the header.
 */
#include "TSnotux.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::TSnotux
{
TAVIR_REGISTER_EFFECT(TSnotux, kXyzCategory, 503, true,
                      "TSnotux is a distorted digital EQ, inspired by retro sampler DSP.", "2022-11-21",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::TSnotux
