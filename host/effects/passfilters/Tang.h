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
    // A sine soft clip over the signed square, held where it peaks.
    static double finish(double y)
    {
        const double c = std::clamp(y, -kClipEdge, kClipEdge);
        const double m = c == 0.0 ? 1.0 : std::fabs(c);
        return std::sin(c * std::fabs(c)) / m;
    }
};
} // namespace taviromnivar::Tang
