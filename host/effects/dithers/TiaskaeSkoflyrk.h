// A dither built by hand: ten coefficients, -1 to +1, weigh the current and the nine
// previous uniform random values of each channel, and the sum is added to every sample
// before it is truncated to 24 bits.
#pragma once

#include "DithersCommon.h"

namespace taviromnivar::TiaskaeSkoflyrk
{
// Shown and typed as the coefficient value * 2 - 1.
inline double toCoefficient(double v)
{
    return static_cast<double>(static_cast<float>(v) * 2.0f - 1.0f);
}
inline double fromCoefficient(double number)
{
    return static_cast<double>((static_cast<float>(number) + 1.0f) * 0.5f);
}

inline constexpr int kTaps = 10;

inline constexpr EffectParam tapParam(const char* name)
{
    return numberParam(name, " ", 0.5f, toCoefficient, fromCoefficient);
}

inline constexpr EffectParam kParams[kTaps] = {
    tapParam("First"), tapParam("Second"),  tapParam("Third"),  tapParam("Fourth"), tapParam("Fifth"),
    tapParam("Sixth"), tapParam("Seventh"), tapParam("Eighth"), tapParam("Ninth"),  tapParam("Tenth"),
};

class TiaskaeSkoflyrk : public EffectFrame<TiaskaeSkoflyrk, kParams>
{
public:
    static constexpr const char* effectName = "TiaskaeSkoflyrk";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // The random values of the current and the nine previous samples, newest first.
    double noiseHistoryL[11] = {};
    double noiseHistoryR[11] = {};
    double coefficients[11] = {};
};
} // namespace taviromnivar::TiaskaeSkoflyrk
