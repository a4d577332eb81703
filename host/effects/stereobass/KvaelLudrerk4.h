// A disc-cutting conditioner: mid and side are high-passed each with its own corner,
// steep high-frequency transients in each input channel are tamed by a bend limiter,
// and a groove-wear stage replaces the signal's slope by its mean over a set length.
#pragma once

#include "StereoBassFrame.h"
#include "host/StereoPair.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::KvaelLudrerk4
{
inline double cornerDisplay(double v)
{
    const float square = static_cast<float>(v) * static_cast<float>(v);
    return static_cast<double>(square) * 290.0 + 10.0;
}
inline double cornerFromText(double hz)
{
    return std::sqrt(std::max(0.0, (hz - 10.0) / 290.0));
}

inline constexpr EffectParam kParams[] = {
    numberParam("Mid HiP", "hz", 0.203419f, cornerDisplay, cornerFromText),
    numberParam("SideHiP", "hz", 0.3424051f, cornerDisplay, cornerFromText),
    numberParam("H Limit", "", 0.32f), numberParam("Gv Wear", "", 0.064f)};

class KvaelLudrerk4 : public EffectFrame<KvaelLudrerk4, kParams>
{
public:
    static constexpr const char* effectName = "KvaelLudrerk4";
    static constexpr int kStages = 26;
    static constexpr int kWearTaps = 10;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kMidHiP,
        kSideHiP,
        kHLimit,
        kGvWear,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    // The bend limiter's detector of one input channel (newest first).
    struct Limiter
    {
        double inHist[2] = {};
        double bendHist[2] = {};
    };

    // The high-pass cascades and the two wear passes of mid and side, side by side: mid in
    // the first lane of each pair, side in the second.
    struct Bands
    {
        StereoPair stages[kStages] = {};
        StereoPair slopes[kWearTaps] = {};
        StereoPair slopes2[kWearTaps] = {};
        StereoPair wearTaps[kWearTaps] = {};
        StereoPair prevHigh = {};
        StereoPair prevWorn = {};
    };

    struct State
    {
        double prevOutL = 0.0;
        double prevOutR = 0.0;
        Limiter limiterL;
        Limiter limiterR;
        Bands bands;
    };

    State state;
};
} // namespace taviromnivar::KvaelLudrerk4
