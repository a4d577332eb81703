/*
 * Registers the clipping high-pass; its header supplies the stage and clip level, while TFilter
 * runs the cascade and blend.
 */
#include "TBoagraem.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::TBoagraem
{
TAVIR_REGISTER_EFFECT(TBoagraem, kXyzCategory, 504, true,
                      "TBoagraem is a distorted digital EQ, inspired by retro sampler DSP.", "2022-11-21",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::TBoagraem
