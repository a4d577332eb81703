// Left, right, mid, side and master trims of -12 to +12 dB in one stereo stage.
#pragma once

#include "UtilityCommon.h"
#include "host/EffectFrame.h"

namespace taviromnivar::PlozezzPrialm
{
inline constexpr double kFullRange = 24.0;
inline constexpr double kHalfRange = 12.0;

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

class PlozezzPrialm : public EffectFrame<PlozezzPrialm, kParams>
{
public:
    static constexpr const char* effectName = "PlozezzPrialm";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        utility::processTrim(param, kFullRange, kHalfRange, ditherSeedL, ditherSeedR, inputs, outputs,
                             sampleFrames);
    }
};
} // namespace taviromnivar::PlozezzPrialm
