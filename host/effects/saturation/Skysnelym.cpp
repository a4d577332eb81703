/*
 * Enters the effect in the registry under the distortion category; the sample processing is a
 * template in the header.
 */
#include "Skysnelym.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Skysnelym
{
TAVIR_REGISTER_EFFECT(
    Skysnelym, saturation::kDistortionCategory, 142, true,
    "Skysnelym is a slightly dark analog-style distortion with several presets, like Shiabran.", "2022-11-21",
    {"Latest"})
} // namespace taviromnivar::Skysnelym
