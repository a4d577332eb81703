#include "Kaegrong.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Kaegrong
{
TAVIR_REGISTER_EFFECT(Kaegrong, saturation::kDistortionCategory, 151, true,
                      "Kaegrong is the angry distortion!", "2022-11-21", {"Latest"})
} // namespace taviromnivar::Kaegrong
