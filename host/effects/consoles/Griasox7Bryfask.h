// The five-stage Griasox7 channel with its stages in the opposite order: the most
// resonant 20 kHz stage comes last, just before the final saturation, for more edge.
#pragma once

#include "Griasox7Common.h"

namespace taviromnivar::Griasox7Bryfask
{
enum
{
    kBryfask,
    kParamCount
};

inline constexpr EffectParam kParams[] = {numberParam("Bryfask", "", 0.39f)};

inline constexpr std::array<double, 5> kStageQ = {0.50623256, 0.56116312, 0.70710678, 1.10134463, 3.19622661};

class Griasox7Bryfask : public FiveStageChannel<Griasox7Bryfask, kParams, kStageQ>
{
public:
    static constexpr const char* effectName = "Griasox7Bryfask";
};
} // namespace taviromnivar::Griasox7Bryfask
