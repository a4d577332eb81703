/*
 * Registers GiaskPlolt in the filter category; its ring buffers and integer averaging are defined
 * in the header.
 */
#include "GiaskPlolt.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::GiaskPlolt
{
TAVIR_REGISTER_EFFECT(GiaskPlolt, kFilterCategory, 287, true,
                      "GiaskPlolt is the tone control from GiaskFleikvork.", "2022-11-21", {})
} // namespace taviromnivar::GiaskPlolt
