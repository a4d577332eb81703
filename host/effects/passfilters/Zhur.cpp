/*
 * Enters the moving-average filter in the effect registry; the header holds its processing.
 */
#include "Zhur.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Zhur
{
TAVIR_REGISTER_EFFECT(Zhur, kFilterCategory, 283, true,
                      "Zhur is an alternate form of highpass/lowpass filter.", "2022-11-21", {})
} // namespace taviromnivar::Zhur
