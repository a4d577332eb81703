/*
 * Registers GraemTus in the Utility category; its audio loop is a template in the header.
 */
#include "GraemTus.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::GraemTus
{
TAVIR_REGISTER_EFFECT(GraemTus, "Utility", 465, true,
                      "GraemTus is a mix check plugin that shows you only the extreme lows.", "2022-11-21",
                      {})
} // namespace taviromnivar::GraemTus
