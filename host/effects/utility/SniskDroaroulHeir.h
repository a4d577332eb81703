// A boost or pad in whole powers of two only, -16 to +16 steps: the mantissas of the
// samples stay untouched.
#pragma once

#include "UtilityCommon.h"
#include "host/EffectFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace taviromnivar::SniskDroaroulHeir
{
// v x 32 - 16 in float, truncated toward zero: 0 covers the widest step around 0.5.
inline int shiftOf(float value)
{
    const float scaled = value * 32.0f - 16.0f;
    return truncateToInt(static_cast<double>(scaled));
}

inline void shiftDisplay(float value, char* text)
{
    std::snprintf(text, 32, "%d", shiftOf(value));
}

// The typed whole number, nudged toward zero so that it lands inside its own step.
inline double shiftFromText(double x)
{
    const double n = std::round(x);
    const double stored = n >= 0.0 ? (n + 16.0 + 0.1) * 0.03125 : (n + 16.0 - 0.1) * 0.03125;
    return std::clamp(stored, 0.0, 1.0);
}

constexpr EffectParam shiftParam()
{
    EffectParam p = customParam("SniskDroaroul", "bits", 0.5f, shiftDisplay);
    p.typeable = true;
    p.fromText = shiftFromText;
    return p;
}

inline constexpr EffectParam kParams[] = {shiftParam()};

class SniskDroaroulHeir : public EffectFrame<SniskDroaroulHeir, kParams>
{
public:
    static constexpr const char* effectName = "SniskDroaroulHeir";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const int shift = shiftOf(param[0]);
        const double gain = (shift >= -16 && shift <= 16) ? std::ldexp(1.0, shift) : 1.0;
        for (int32 i = 0; i < sampleFrames; ++i)
        {
            const double left = static_cast<double>(inputs[0][i]);
            const double right = static_cast<double>(inputs[1][i]);
            outputs[0][i] = static_cast<T>(left * gain);
            outputs[1][i] = static_cast<T>(right * gain);
        }
    }
};
} // namespace taviromnivar::SniskDroaroulHeir
