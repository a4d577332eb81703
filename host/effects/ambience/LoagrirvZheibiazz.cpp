/*
 * Makes LoagrirvZheibiazz known to the host's registry as an ambience effect; its delay lines and
 * mixing are in the header.
 */
#include "LoagrirvZheibiazz.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::LoagrirvZheibiazz
{
TAVIR_REGISTER_EFFECT(LoagrirvZheibiazz, ambience::kAmbienceCategory, 20, false,
                      "LoagrirvZheibiazz is a sort of hyperchorus blast from the past.", "2022-11-21",
                      {"Latest"})
} // namespace taviromnivar::LoagrirvZheibiazz
