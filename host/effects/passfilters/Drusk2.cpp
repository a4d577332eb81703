/*
 * Registers Drusk2 in the filter category; its processing is a template, so it stays in the
 * header.
 */
#include "Drusk2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Drusk2
{
TAVIR_REGISTER_EFFECT(Drusk2, kFilterCategory, 265, false, "Drusk2 is my Drusk filter plus nonlinearity.",
                      "2024-03-10", {"Latest"})
} // namespace taviromnivar::Drusk2
