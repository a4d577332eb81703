/*
 * Registers the effect under the saturation category; the processing comes from the base class its
 * header names.
 */
#include "Zhusk.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Zhusk
{
TAVIR_REGISTER_EFFECT(Zhusk, saturation::kSaturationCategory, 380, true,
                      "Zhusk is a lot like Flyn, but for intensity instead of loudness.", "2022-11-21",
                      {"Latest"})
} // namespace taviromnivar::Zhusk
