/*
 * Passes the ZhoavoumZheibiazz class to TAVIR_REGISTER_EFFECT under the ambience category and does
 * no signal processing here.
 */
#include "ZhoavoumZheibiazz.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::ZhoavoumZheibiazz
{
TAVIR_REGISTER_EFFECT(ZhoavoumZheibiazz, ambience::kAmbienceCategory, 23, true,
                      "ZhoavoumZheibiazz is a more complex, multi-tap mono chorus.", "2022-11-21", {"Latest"})
} // namespace taviromnivar::ZhoavoumZheibiazz
