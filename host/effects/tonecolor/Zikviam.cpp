/*
 * Registers the soft-clipper under the tone colour category; its sample processing is a header
 * template.
 */
#include "Zikviam.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Zikviam
{
TAVIR_REGISTER_EFFECT(Zikviam, kToneColorCategory, 438, true,
                      "Zikviam is a tone shaper and buss soft-clipper.", "2022-11-21", {})
} // namespace taviromnivar::Zikviam
