#include "KourkSheiflok.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::KourkSheiflok
{
TAVIR_REGISTER_EFFECT(KourkSheiflok, saturation::kDistortionCategory, 154, true,
                      "KourkSheiflok is distorted grit and punch without fatness.", "2022-11-21", {"Latest"})
} // namespace taviromnivar::KourkSheiflok
