/*
 * Registers the effect as a saturation; its sample loop comes from InputCurveSaturator with
 * rootCurve.
 */
#include "Flyn.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Flyn
{
TAVIR_REGISTER_EFFECT(Flyn, saturation::kSaturationCategory, 379, true,
                      "Flyn is a biggenator that also works as a loudenator.", "2022-11-21", {"Latest"})
} // namespace taviromnivar::Flyn
