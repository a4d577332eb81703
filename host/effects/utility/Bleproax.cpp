/*
 * Registers the two-microphone blend in the Utility category; its processing is in the class
 * template methods.
 */
#include "Bleproax.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Bleproax
{
TAVIR_REGISTER_EFFECT(Bleproax, "Utility", 467, false,
                      "Bleproax lets you blend a stereo track of two mics on an amp.", "2022-11-21",
                      {"Basic", "Recommended", "Latest"})
} // namespace taviromnivar::Bleproax
