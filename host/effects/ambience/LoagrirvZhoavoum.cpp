/*
 * Adds LoagrirvZhoavoum to the host's registry in the ambience category, with its description and
 * single tag.
 */
#include "LoagrirvZhoavoum.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::LoagrirvZhoavoum
{
TAVIR_REGISTER_EFFECT(LoagrirvZhoavoum, ambience::kAmbienceCategory, 12, false,
                      "LoagrirvZhoavoum is a nice basic stereo chorus.", "2022-11-21", {"Latest"})
} // namespace taviromnivar::LoagrirvZhoavoum
