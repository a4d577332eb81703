// A distortion of a smoothed copy only: each channel is box-filtered twice, the copy is
// saturated with the squared-sine curve, the difference from the input is smoothed by
// a box twice as long, its slow part is taken off by two one-pole stages, and the rest
// is subtracted from the input, so the distortion adds little that could alias.
#pragma once

#include "SaturationFrame.h"

namespace taviromnivar::TialtNim
{
inline double gainDisplay(double v)
{
    return v * 2.0;
}
inline double gainFromText(double x)
{
    return x * 0.5;
}

inline constexpr EffectParam kParams[] = {
    numberParam("Input", "", 0.5f, gainDisplay, gainFromText),
    numberParam("TialtNim", "", 0.0f),
    numberParam("Output", "", 0.5f, gainDisplay, gainFromText),
};

inline constexpr int kShortBox = 5;
inline constexpr int kWideBox = 10;

class TialtNim : public EffectFrame<TialtNim, kParams>
{
public:
    static constexpr const char* effectName = "TialtNim";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kInput,
        kTialtNim,
        kOutput,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    struct Channel
    {
        double inputHistory[kShortBox] = {}; // newest first
        double firstBoxHistory[kShortBox] = {};
        double differenceHistory[kWideBox] = {};
        double lowA = 0.0;
        double lowB = 0.0;
    };

    Channel stateL;
    Channel stateR;
    double boxTaps[kShortBox] = {};
    double wideBoxTaps[kWideBox] = {};
};
} // namespace taviromnivar::TialtNim
