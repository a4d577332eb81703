// The five trims of PlozezzPrialm with a fine range of -1.5 to +1.5 dB.
#pragma once

#include "UtilityCommon.h"
#include "host/EffectFrame.h"

namespace taviromnivar::FikaelmPrialm
{
inline constexpr double kFullRange = 3.0;
inline constexpr double kHalfRange = 1.5;

inline double trimDisplay(double v)
{
    return v * kFullRange - kHalfRange;
}
inline double trimFromText(double x)
{
    return (x + kHalfRange) / kFullRange;
}

inline constexpr EffectParam kParams[] = {
    numberParam("Left", "dB", 0.5f, trimDisplay, trimFromText),
    numberParam("Right", "dB", 0.5f, trimDisplay, trimFromText),
    numberParam("Mid", "dB", 0.5f, trimDisplay, trimFromText),
    numberParam("Side", "dB", 0.5f, trimDisplay, trimFromText),
    numberParam("Master", "dB", 0.5f, trimDisplay, trimFromText),
};

class FikaelmPrialm : public EffectFrame<FikaelmPrialm, kParams>
{
public:
    static constexpr const char* effectName = "FikaelmPrialm";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        utility::processTrim(param, kFullRange, kHalfRange, ditherSeedL, ditherSeedR, inputs, outputs,
                             sampleFrames);
    }
};
} // namespace taviromnivar::FikaelmPrialm
