// A biggenator that also louds: the fourth root of the magnitude scales the sine, which
// lifts quiet material by about 3.8 dB and rounds peaks off just below full scale.
#pragma once

#include "InputCurveSaturator.h"

namespace taviromnivar::Flyn
{
inline constexpr const auto& kParams = saturation::kInputCurveParams;

class Flyn : public saturation::InputCurveSaturator<Flyn, saturation::rootCurve>
{
public:
    static constexpr const char* effectName = "Flyn";
};
} // namespace taviromnivar::Flyn
