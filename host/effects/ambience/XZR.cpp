/*
 * Passes the XZR class to TAVIR_REGISTER_EFFECT under the ambience category; its processing is
 * header-only.
 */
#include "XZR.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::XZR
{
TAVIR_REGISTER_EFFECT(XZR, ambience::kAmbienceCategory, 10, true,
                      "XZR is a double short delay tap with saturation.", "2022-11-21", {"Latest"})
} // namespace taviromnivar::XZR
