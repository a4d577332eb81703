/*
 * Passes the Zhoavoum class to TAVIR_REGISTER_EFFECT under the ambience category; the swept tap
 * itself is in the header.
 */
#include "Zhoavoum.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Zhoavoum
{
TAVIR_REGISTER_EFFECT(Zhoavoum, ambience::kAmbienceCategory, 22, true,
                      "Zhoavoum is a mono chorus, also works as a vibrato.", "2022-11-21", {"Latest"})
} // namespace taviromnivar::Zhoavoum
