#include "Joasvyr.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Joasvyr
{
TAVIR_REGISTER_EFFECT(Joasvyr, saturation::kSaturationCategory, 381, true,
                      "Joasvyr is the new best smoothest distortion algorithm.", "2022-11-21", {})
} // namespace taviromnivar::Joasvyr
