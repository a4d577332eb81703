// An unusual-sounding variable-slope lowpass: up to four interleaved one-pole stages,
// the last one faded in by the fraction of "Poles".
#pragma once

#include "VariableSlopeCommon.h"

namespace taviromnivar::Vaebliand2
{
using namespace passfilters;

enum
{
    kLowpass,
    kSftHrd,
    kPoles,
    kDryWet,
    kParamCount
};

inline constexpr auto kParams = variableSlopeControls("Lowpass", "Sft/Hrd");

class Vaebliand2 : public VariableSlope<Vaebliand2, kParams>
{
public:
    static constexpr const char* effectName = "Vaebliand2";
    static constexpr bool kHighpass = false;

    static void shape(float amount, float control, double& iirAmount, double& tight)
    {
        tight = static_cast<double>(control) * 2.0 - 1.0;
        iirAmount = std::clamp(std::fabs(tight) + static_cast<double>(amount), kLeastCoefficient, 1.0);
        if (tight < 0.0) tight *= 0.5;
    }
};
} // namespace taviromnivar::Vaebliand2
