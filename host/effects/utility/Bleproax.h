// Blends two microphone (or microphone and DI) channels of one source, with polarity
// choice and a fractional alignment delay on one of them; the mono blend goes to both
// outputs.
#pragma once

#include "UtilityCommon.h"
#include "host/EffectFrame.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Bleproax
{
inline const char* const kPhases[] = {"In/Mic", "Out/Mic", "In/DI", "Out/DI", "DefTime", "DefGain"};
inline constexpr double kPhaseMultiplier = 5.999;

inline double bipolar(double v)
{
    return v * 2.0 - 1.0;
}
inline double fromBipolar(double x)
{
    return (x + 1.0) * 0.5;
}

enum
{
    kBalance,
    kOffset,
    kPhase,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Balance", "", 0.5f, bipolar, fromBipolar),
    numberParam("Offset", "", 0.5f, bipolar, fromBipolar),
    modeParam("Phase", 0.0f, kPhases, kPhaseMultiplier),
};
static_assert(std::size(kParams) == kParamCount);

class Bleproax : public EffectFrame<Bleproax, kParams>
{
public:
    static constexpr const char* effectName = "Bleproax";

    static constexpr int kHalf = 2048;
    static constexpr int kBufferSize = 4099;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double balance = static_cast<double>(param[kBalance]);
        const double offsetControl = static_cast<double>(param[kOffset]);
        // 1 In/Mic, 2 Out/Mic, 3 In/DI, 4 Out/DI, 5 DefTime, 6 DefGain
        const int phase = truncateToInt(static_cast<double>(param[kPhase]) * kPhaseMultiplier + 1.0);
        const double range = (phase == 3 || phase == 4) ? 700.0 : 30.0;
        double offset = std::pow(2.0 * offsetControl - 1.0, 5) * range;
        // An Offset typed beyond 0..1 would ask for more delay than the buffer holds.
        offset = std::isnan(offset) ? 0.0 : std::clamp(offset, -range, range);
        if (phase > 4) offset = 0.0;
        const double h = (2.0 * balance - 1.0) * 0.5;
        double gainL = 0.5 - h;
        double gainR = h + 0.5;
        if (phase > 5)
        {
            gainL = 0.5;
            gainR = 0.5;
        }
        const int whole = floorToInt(std::fabs(offset));
        const double frac = std::fabs(offset) - whole;
        const double nearWeight = 1.0 - frac;
        const bool invertL = phase == 2 || phase == 4;

        for (int32 i = 0; i < sampleFrames; ++i)
        {
            double left = guardDenormal(static_cast<double>(inputs[0][i]), ditherSeedL);
            double right = guardDenormal(static_cast<double>(inputs[1][i]), ditherSeedR);
            if (invertL) left = -left;
            left *= gainL;
            right *= gainR;
            if (writeIndex < 1 || writeIndex > kHalf) writeIndex = kHalf;
            if (offset > 0.0) left = delayed(left, whole, frac, nearWeight);
            if (offset < 0.0) right = delayed(right, whole, frac, nearWeight);
            --writeIndex;
            const double sum = right + left;
            advanceSeeds(ditherSeedL, ditherSeedR);
            outputs[0][i] = finishSample<T>(sum, ditherSeedL);
            outputs[1][i] = finishSample<T>(sum, ditherSeedR);
        }
    }

protected:
    // Writes the sample twice, half a buffer apart, so that the reads never wrap.
    double delayed(double x, int whole, double frac, double nearWeight)
    {
        delayBuffer[writeIndex] = x;
        delayBuffer[writeIndex + kHalf] = x;
        return nearWeight * delayBuffer[writeIndex + whole] + frac * delayBuffer[writeIndex + whole + 1];
    }

    double delayBuffer[kBufferSize] = {};
    int writeIndex = 0;
};
} // namespace taviromnivar::Bleproax
