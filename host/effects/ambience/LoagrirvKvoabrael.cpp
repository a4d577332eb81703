/*
 * Registers LoagrirvKvoabrael as an ambience effect; the macro sits inside the namespace, where
 * the class name resolves unqualified.
 */
#include "LoagrirvKvoabrael.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::LoagrirvKvoabrael
{
TAVIR_REGISTER_EFFECT(
    LoagrirvKvoabrael, ambience::kAmbienceCategory, 21, false,
    "LoagrirvKvoabrael is like MiazoukTysulm optimized for pitch shift doubling and tripling.", "2022-11-21",
    {"Latest"})
} // namespace taviromnivar::LoagrirvKvoabrael
