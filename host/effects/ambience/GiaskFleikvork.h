// A single-tap stereo tape echo whose length walks towards a new Delay setting one
// sample at a time, bending the pitch of the echoes; inside the loop the Lean/Ft filter
// subtracts or blends in the average of prime-spaced taps over a 24-bit history.
#pragma once

#include "AmbienceFrame.h"
#include "host/LibraryMath.h"

#include <cstdint>

namespace taviromnivar::GiaskFleikvork
{
inline double leanShown(double v)
{
    return v * 2.0 - 1.0;
}
inline double leanFromText(double x)
{
    return (x + 1.0) * 0.5;
}
inline double tapsShown(double v)
{
    return std::floor(v * 29.0 + 3.0);
}
// A typed tap count, rounded, comes back as the same count through the display.
inline double tapsFromText(double x)
{
    const double v = (std::round(x) + 0.1 - 3.0) / 29.0;
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}

enum
{
    kDry,
    kWet,
    kDelay,
    kFeedbak,
    kLeanFt,
    kDepth,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Dry", "", 1.0f),
    numberParam("Wet", "", 0.0f),
    numberParam("Delay", "", 0.5f),
    numberParam("Feedbak", "", 0.0f),
    numberParam("Lean/Ft", "", 1.0f, leanShown, leanFromText),
    numberParam("Depth", "taps", 0.0f, tapsShown, tapsFromText),
};
static_assert(std::size(kParams) == kParamCount);

inline constexpr int32 kTapOffsets[33] = {0,  1,  2,  3,  5,  7,   11,  13,  17,  19,  23,
                                          29, 31, 37, 41, 43, 47,  53,  59,  61,  67,  71,
                                          73, 79, 83, 89, 97, 101, 103, 107, 109, 113, 127};

class GiaskFleikvork : public EffectFrame<GiaskFleikvork, kParams>
{
public:
    static constexpr const char* effectName = "GiaskFleikvork";
    static constexpr int32 kLongest = 44099;
    static constexpr double kQuantum = 8388608.0;
    // The largest loop value the 24-bit history can hold within 32 bits.
    static constexpr double kLoopLimit = 2147483647.0 / kQuantum;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double dryGain = std::pow(static_cast<double>(param[kDry]), 2.0);
        const double wetGain = std::pow(static_cast<double>(param[kWet]), 2.0);
        // The target stays inside the ring whatever Delay holds.
        const int32 target = ambience::clampIndex(static_cast<double>(param[kDelay] * 44000.0f), kLongest);
        const double leanFat = static_cast<double>(param[kLeanFt]) * 2.0 - 1.0;
        const double amount = std::fabs(leanFat);
        const double regen = static_cast<double>(param[kFeedbak]) * 1.3;
        const int32 taps = static_cast<int32>(tapsShown(unitRange(param[kDepth])));

        ambience::processFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                [&](double& sampleL, double& sampleR)
                                {
                                    const double inL = ambience::admitFinite(sampleL);
                                    const double inR = ambience::admitFinite(sampleR);
                                    if (historyIndex < 0 || historyIndex > 128) historyIndex = 128;
                                    if (position < 0 || position > currentDelay) position = currentDelay;
                                    const double sumL =
                                        loopValue(inL, bufferL, historyL, regen, taps, leanFat, amount);
                                    const double sumR =
                                        loopValue(inR, bufferR, historyR, regen, taps, leanFat, amount);
                                    glideTotal += std::abs(currentDelay - target);
                                    if (glideTotal > 9000)
                                    {
                                        if (currentDelay > target)
                                        {
                                            bufferL[position] = sumL;
                                            bufferR[position] = sumR;
                                            --position;
                                            --currentDelay;
                                            if (position < 0) position = currentDelay;
                                            bufferL[position] = sumL;
                                            bufferR[position] = sumR;
                                        }
                                        if (currentDelay < target)
                                        {
                                            ++position;
                                            ++currentDelay;
                                            if (position > currentDelay) position = 0;
                                            bufferL[position] = sumL;
                                            bufferR[position] = sumR;
                                        }
                                        glideTotal = 0;
                                    }
                                    else
                                    {
                                        bufferL[position] = sumL;
                                        bufferR[position] = sumR;
                                    }
                                    --historyIndex;
                                    --position;
                                    if (position < 0 || position > currentDelay) position = currentDelay;
                                    sampleL = wetGain * bufferL[position] + dryGain * inL;
                                    sampleR = wetGain * bufferR[position] + dryGain * inR;
                                });
    }

protected:
    static int32 saturated(int64_t v)
    {
        if (v > INT32_MAX) return INT32_MAX;
        if (v < INT32_MIN) return INT32_MIN;
        return static_cast<int32>(v);
    }

    // The loop sum of one channel after the lean or fat filter. It is held within what the
    // history can represent, so that a regeneration above unity cannot run to infinity.
    double loopValue(double in, const double* buffer, int32* history, double regen, int32 taps,
                     double leanFat, double amount) const
    {
        double sum = regen * buffer[position] + in;
        sum = inlineFmax(-kLoopLimit, inlineFmin(kLoopLimit, sum));
        const int32 q = truncateToInt(sum * kQuantum);
        history[historyIndex] = q;
        history[historyIndex + 128] = q;
        int64_t acc = q;
        for (int32 k = 1; k <= taps; ++k) acc += history[historyIndex + kTapOffsets[k]];
        const int64_t quotient = static_cast<int64_t>(saturated(acc) / taps) + 1;
        const double avg = static_cast<double>(quotient) * 1.1920928955078125e-07 * amount;
        return leanFat < 0.0 ? sum - avg : sum * (1.0 - amount) + avg;
    }

    int32 historyL[258] = {};
    int32 historyR[258] = {};
    double bufferL[44100] = {};
    double bufferR[44100] = {};
    int32 historyIndex = 0;
    int32 position = 0;
    int32 currentDelay = 0;
    int32 glideTotal = 0;
};
} // namespace taviromnivar::GiaskFleikvork
