// An unusual-sounding variable-slope highpass: up to four interleaved one-pole stages,
// the last one faded in by the fraction of "Poles".
#pragma once

#include "VariableSlopeCommon.h"

namespace taviromnivar::Boagraem2
{
using namespace passfilters;

enum
{
    kHipass,
    kLsTite,
    kPoles,
    kDryWet,
    kParamCount
};

inline constexpr auto kParams = variableSlopeControls("Hipass", "Ls/Tite");

class Boagraem2 : public VariableSlope<Boagraem2, kParams>
{
public:
    static constexpr const char* effectName = "Boagraem2";
    static constexpr bool kHighpass = true;

    static void shape(float amount, float control, double& iirAmount, double& tight)
    {
        iirAmount = std::clamp(static_cast<double>(amount), kLeastCoefficient, 1.0);
        tight = static_cast<double>(control) * 2.0 - 1.0;
        if (tight < 0.0) tight *= 0.5;
    }
};
} // namespace taviromnivar::Boagraem2
