// A head bump: the input drives an integrator held in bounds by a cubic term, and two
// band-passes in series, at the chosen frequency and at 0.9375 of it, keep only the
// band around it; a dry/wet control blends the bump with the input.
#pragma once

#include "StereoBassFrame.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::GeinTrek2
{
inline double headFrqDisplay(double v)
{
    const float square = static_cast<float>(v) * static_cast<float>(v);
    return static_cast<double>(square) * 175.0 + 25.0;
}
inline double headFrqFromText(double hz)
{
    return std::sqrt(std::max(0.0, (hz - 25.0) / 175.0));
}

inline constexpr EffectParam kParams[] = {numberParam("HeadBmp", "", 0.5f),
                                          numberParam("HeadFrq", "hz", 0.5f, headFrqDisplay, headFrqFromText),
                                          numberParam("Dry/Wet", "", 0.5f)};

class GeinTrek2 : public EffectFrame<GeinTrek2, kParams>
{
public:
    static constexpr const char* effectName = "GeinTrek2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kHeadBmp,
        kHeadFrq,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    double bumpL = 0.0;
    double bumpR = 0.0;
    stereobass::BiquadStage bandPassA;
    stereobass::BiquadStage bandPassB;
};
} // namespace taviromnivar::GeinTrek2
