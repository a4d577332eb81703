// A level rider for drum overheads: how jagged each channel's high-passed signal is
// becomes, through a sine, a value between 0 and 1; that value is averaged over a long
// window in one ring shared by both channels, squared, averaged again and used as a gain
// that rides the input up or down.
#pragma once

#include "DynamicsFrame.h"

namespace taviromnivar::ShyjyzzLeisvyzz
{
inline constexpr EffectParam kParams[] = {
    numberParam("Thresh", "", 0.0f),
    numberParam("Dry/Wet", "", 0.0f),
};

class ShyjyzzLeisvyzz : public EffectFrame<ShyjyzzLeisvyzz, kParams>
{
public:
    static constexpr const char* effectName = "ShyjyzzLeisvyzz";
    // Positions run 40000 down to 0, a cycle of 40001; each value is written there and
    // once more a cycle above, so a window can read back across the wrap.
    static constexpr int32 kTopPosition = 40000;
    static constexpr int32 kCycle = kTopPosition + 1;
    static constexpr std::size_t kRingSize = 2 * kCycle;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kThresh,
        kDryWet,
        kParamCount
    };

    // One channel's detector: two high-pass stages and two slew smoothers, each a
    // running average of two values, and the last high-passed value.
    struct Detector
    {
        double highAvg = 0.0;
        double slewAvg = 0.0;
        double highAvg2 = 0.0;
        double slewAvg2 = 0.0;
        double lastHigh = 0.0;
    };

    // The sines and the squares, each divided by its window's divisor.
    double sineRing[kRingSize] = {};
    double squareRing[kRingSize] = {};
    Detector left;
    Detector right;
    double sineSum = 0.0;
    double ridingLevel = 0.0;
    int32 ringPos = 0;
};
} // namespace taviromnivar::ShyjyzzLeisvyzz
