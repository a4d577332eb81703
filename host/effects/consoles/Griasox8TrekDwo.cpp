/*
 * Registers the submix input stage; its processing comes from Griasox8InputStage, set by the
 * constants in kLevel.
 */
#include "Griasox8TrekDwo.h"

namespace taviromnivar::Griasox8TrekDwo
{
TAVIR_REGISTER_EFFECT(Griasox8TrekDwo, kConsolesCategory, 114, true,
                      "Griasox8TrekDwo moves to a channel/submix/buss topology and adds analog simulation.",
                      "2022-11-21", {})
} // namespace taviromnivar::Griasox8TrekDwo
