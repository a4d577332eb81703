#include "DugiakVoun.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::DugiakVoun
{
TAVIR_REGISTER_EFFECT(DugiakVoun, ambience::kAmbienceCategory, 13, true,
                      "DugiakVoun is optimized Tavirro echo with exactly four evenly spaced taps on tap.",
                      "2022-11-21", {"Latest"})
} // namespace taviromnivar::DugiakVoun
