/*
 * Registers the distance simulator in the filter category; the header holds its followers.
 */
#include "Trumut.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Trumut
{
TAVIR_REGISTER_EFFECT(Trumut, kFilterCategory, 291, true, "Trumut is a sound design or reverb far-away-izer.",
                      "2022-11-21", {})
} // namespace taviromnivar::Trumut
