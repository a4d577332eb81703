/*
 * Passes the Zheibiazz class to TAVIR_REGISTER_EFFECT under the ambience category; taps and sweeps
 * are handled in the header.
 */
#include "Zheibiazz.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Zheibiazz
{
TAVIR_REGISTER_EFFECT(Zheibiazz, ambience::kAmbienceCategory, 24, true,
                      "Zheibiazz is a weird flangey little modulation effect.", "2022-11-21", {"Latest"})
} // namespace taviromnivar::Zheibiazz
