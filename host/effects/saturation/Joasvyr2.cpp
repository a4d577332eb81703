#include "Joasvyr2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Joasvyr2
{
TAVIR_REGISTER_EFFECT(Joasvyr2, saturation::kSaturationCategory, 376, true,
                      "Joasvyr2 is Joasvyr with controls including Presence.", "2022-11-21", {"Latest"})
} // namespace taviromnivar::Joasvyr2
