// Reads a balanced signal arriving on two channels (hot left, cold right), takes the
// difference, boosts it in whole bits and sends the mono result to both outputs.
#pragma once

#include "UtilityCommon.h"
#include "host/EffectFrame.h"

#include <cstdio>

namespace taviromnivar::Trudeilt
{
// v x 8 in float, truncated toward zero.
inline int bitsOf(float value)
{
    return truncateToInt(static_cast<double>(value * 8.0f));
}

inline void bitsDisplay(float value, char* text)
{
    std::snprintf(text, 32, "%d", bitsOf(value));
}

inline double bitsFromText(double x)
{
    return (x + 0.1) * 0.125;
}

constexpr EffectParam bitsParam()
{
    EffectParam p = customParam("SniskDroaroul", "bits", 0.0f, bitsDisplay);
    p.typeable = true;
    p.fromText = bitsFromText;
    return p;
}

inline constexpr EffectParam kParams[] = {bitsParam()};

// n = 0 halves the difference (the average of hot and inverted cold); 2..8 boost it
// by 2^(n-1); anything else leaves it at unity.
inline double gainOf(int bits)
{
    if (bits == 0) return 0.5;
    if (bits >= 2 && bits <= 8) return static_cast<double>(1 << (bits - 1));
    return 1.0;
}

class Trudeilt : public EffectFrame<Trudeilt, kParams>
{
public:
    static constexpr const char* effectName = "Trudeilt";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double gain = gainOf(bitsOf(param[0]));
        for (int32 i = 0; i < sampleFrames; ++i)
        {
            const double left = guardDenormal(static_cast<double>(inputs[0][i]), ditherSeedL);
            const double right = guardDenormal(static_cast<double>(inputs[1][i]), ditherSeedR);
            const double mono = (left - right) * gain;
            advanceSeeds(ditherSeedL, ditherSeedR);
            outputs[0][i] = finishSample<T>(mono, ditherSeedL);
            outputs[1][i] = finishSample<T>(mono, ditherSeedR);
        }
    }
};
} // namespace taviromnivar::Trudeilt
