/*
 * Registers KwelmTus in the Utility category; its audio loop is a template in the header.
 */
#include "KwelmTus.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::KwelmTus
{
TAVIR_REGISTER_EFFECT(KwelmTus, "Utility", 464, true,
                      "KwelmTus is a mix check plugin that shows you only the extreme highs.", "2022-11-21",
                      {})
} // namespace taviromnivar::KwelmTus
