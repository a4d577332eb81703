// Intensity rather than loudness: the fourth power of the magnitude scales the sine, so
// quiet material stays nearly linear and only peaks near full scale are bent.
#pragma once

#include "InputCurveSaturator.h"

namespace taviromnivar::Zhusk
{
inline constexpr const auto& kParams = saturation::kInputCurveParams;

class Zhusk : public saturation::InputCurveSaturator<Zhusk, saturation::powerCurve>
{
public:
    static constexpr const char* effectName = "Zhusk";
};
} // namespace taviromnivar::Zhusk
