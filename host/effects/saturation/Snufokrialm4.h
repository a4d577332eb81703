// A last stage for a mix: the input is scaled to a loudness target, saturated with a
// sine curve, corrected by an adaptive low-frequency cascade, bent on its negative
// side, restored in level, slew-tamed, soft-clipped under full scale and reduced to 16
// or 24 bits with error feedback (or left at full precision).
#pragma once

#include "SaturationFrame.h"
#include "host/StereoPair.h"

#include <cmath>

namespace taviromnivar::Snufokrialm4
{
inline double targetDisplay(double v)
{
    return v * 24.0 - 28.0;
}
inline double targetFromText(double x)
{
    return (x + 28.0) / 24.0;
}

// The index of a candidate's leading digit by tenths: 1 to 9, or 10 for zero and
// negatives.
inline int leadingDigitIndexByTenths(double candidate)
{
    double d = candidate;
    while (d >= 1.0) d = d / 10.0;
    for (int i = 0; i < 5 && d < 1.0; ++i) d = d * 10.0;
    const int digit = static_cast<int>(std::floor(d));
    return digit >= 1 && digit <= 9 ? digit : 10;
}

inline constexpr const char* kDepths[] = {"16", "24", "32"};

inline constexpr EffectParam kParams[] = {
    numberParam("LTarget", "dB", 0.0f, targetDisplay, targetFromText),
    modeParam("BtDepth", 0.0f, kDepths, 2.999, "bit"),
};

inline constexpr int kStages = 26;

class Snufokrialm4 : public EffectFrame<Snufokrialm4, kParams>
{
public:
    static constexpr const char* effectName = "Snufokrialm4";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kLTarget,
        kBtDepth,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    struct Channel
    {
        // The leading-digit tallies of the word-length step: the per-mille shares of
        // the digits 1 to 9 as they are expected in natural data, framed by 1000s.
        double digitCounts[11] = {1000, 301, 176, 125, 97, 79, 67, 58, 51, 46, 1000};
        double noiseShaping = 0.0; // accumulated quantisation error
        double lastSample = 0.0;   // previous value as it entered the clip stage
        double level = 0.0;        // signed level accumulator
        double lastOut = 0.0;      // previous value after the level restore
        double slew = 0.0;         // previous slew
    };

    // The left channel's cascade in the first lane of each pair, the right's in the second.
    StereoPair cascade[kStages] = {};
    Channel stateL;
    Channel stateR;
};
} // namespace taviromnivar::Snufokrialm4
