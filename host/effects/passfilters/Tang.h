// A synth-like resonant low-pass focussed on the bass: four level-and-trend stages and a sine soft clip.
#pragma once

#include "LevelTrendCommon.h"

namespace taviromnivar::Tang
{
using namespace passfilters;

enum
{
    kFreq,
    kReso,
    kPoles,
    kOutput,
    kDryWet,
    kParamCount
};

inline double polesDisplay(double v)
{
    return static_cast<double>(static_cast<float>(v * 4.0));
}
inline double polesFromText(double x)
{
    return x * 0.25;
}

inline constexpr EffectParam kParams[] = {
    numberParam("Freq", "", 1.0f),
    numberParam("Reso", "", 0.5f),
    numberParam("Poles", "", 1.0f, polesDisplay, polesFromText),
    numberParam("Output", "", 1.0f),
    numberParam("Dry/Wet", "", 1.0f),
};

inline constexpr double kClipEdge = 1.2533141373155;

class Tang : public LevelTrendCascade<Tang, kParams, 4>
{
public:
    static constexpr const char* effectName = "Tang";

    static double betaOf(double reso, double alpha0) { return std::pow(reso, 2.0) * alpha0 + 0.00001; }
    // A sine soft clip over the signed square, held where it peaks; both channels at once,
    // each lane as std::clamp, std::fabs and the division give it, the sines per channel.
    static StereoPair finish(StereoPair y)
    {
        const StereoPair lo = splat<StereoPair>(-kClipEdge);
        const StereoPair hi = splat<StereoPair>(kClipEdge);
        const StereoPair c = y < lo ? lo : (hi < y ? hi : y);
        const StereoPair size = pairMagnitude(c);
        const StereoPair m = c == 0.0 ? splat<StereoPair>(1.0) : size;
        const StereoPair arg = c * size;
        return pairOf(std::sin(arg[0]), std::sin(arg[1])) / m;
    }
};
} // namespace taviromnivar::Tang
