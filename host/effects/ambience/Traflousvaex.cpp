/*
 * Hands the effect class from the header to the registry macro, together with its category,
 * description, date and tag.
 */
#include "Traflousvaex.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Traflousvaex
{
TAVIR_REGISTER_EFFECT(Traflousvaex, ambience::kAmbienceCategory, 2, false,
                      "Traflousvaex is LoagrirvKvoabrael with independent delays and feedback.", "2022-11-21",
                      {"Latest"})
} // namespace taviromnivar::Traflousvaex
