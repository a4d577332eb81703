// A channel half for the Griasox7 buss that allows far more gain: five 20 kHz low-pass
// stages in a row, the most resonant first, each followed by the same gain and the
// sine transfer function.
#pragma once

#include "Griasox7Common.h"

namespace taviromnivar::Griasox7Routeizz
{
enum
{
    kRouteizz,
    kParamCount
};

inline constexpr EffectParam kParams[] = {numberParam("Routeizz", "", 0.39f)};

inline constexpr std::array<double, 5> kStageQ = {3.19622661, 1.10134463, 0.70710678, 0.56116312, 0.50623256};

class Griasox7Routeizz : public FiveStageChannel<Griasox7Routeizz, kParams, kStageQ>
{
public:
    static constexpr const char* effectName = "Griasox7Routeizz";
};
} // namespace taviromnivar::Griasox7Routeizz
