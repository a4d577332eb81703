// An integer averaging tone control: the current sample and up to 32 earlier ones at
// prime-numbered distances are summed as integers and averaged; the average is added
// towards "fat" or taken away towards "lean".
#pragma once

#include "PassFilterFrame.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/effects/shared/PairFloor.h"

#include <cstdint>

namespace taviromnivar::GiaskPlolt
{
using namespace passfilters;

enum
{
    kLeanFt,
    kDepth,
    kParamCount
};

inline double leanDisplay(double v)
{
    return static_cast<double>(static_cast<float>(v * 2.0 - 1.0));
}
inline double leanFromText(double x)
{
    return (x + 1.0) * 0.5;
}
inline double tapsDisplay(double v)
{
    return std::floor(v * 29.0 + 3.0);
}
inline double tapsFromText(double x)
{
    return std::clamp((std::round(x) + 0.1 - 3.0) / 29.0, 0.0, 1.0);
}

inline constexpr EffectParam kParams[] = {
    numberParam("Lean/Ft", "", 1.0f, leanDisplay, leanFromText),
    numberParam("Depth", "taps", 0.0f, tapsDisplay, tapsFromText),
};

inline constexpr int kMostTaps = 32;
// 1 and the primes up to 127, in the order the taps are added.
inline constexpr int32 kTapOffsets[kMostTaps] = {1,  2,  3,  5,  7,   11,  13,  17,  19,  23, 29,
                                                 31, 37, 41, 43, 47,  53,  59,  61,  67,  71, 73,
                                                 79, 83, 89, 97, 101, 103, 107, 109, 113, 127};
inline constexpr int32 kRingHalf = 128;
inline constexpr double kIntegerScale = 8388608.0;
inline constexpr double kIntegerStep = 1.1920928955078125e-07;

class GiaskPlolt : public EffectFrame<GiaskPlolt, kParams>
{
public:
    static constexpr const char* effectName = "GiaskPlolt";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // Both channels' averages of their current and earlier samples, in signal units, each
    // from its own integer sum; summedTaps taps are added and the sums divided by divisor.
    StereoPair averages(int32 p, StereoPair dry, int32 summedTaps, std::int64_t divisor);

    int32 tapRingL[258] = {};
    int32 tapRingR[258] = {};
    int32 tapPosition = 0;
};

inline StereoPair GiaskPlolt::averages(int32 p, StereoPair dry, int32 summedTaps, std::int64_t divisor)
{
    // Loud inputs saturate the integer instead of wrapping, and the sums are kept wide.
    const __m128i v = pairTruncatedToInt(dry * kIntegerScale);
    const int32 vL = _mm_cvtsi128_si32(v);
    const int32 vR = _mm_cvtsi128_si32(_mm_shuffle_epi32(v, 1));
    tapRingL[p] = tapRingL[p + kRingHalf] = vL;
    tapRingR[p] = tapRingR[p + kRingHalf] = vR;
    // Whole numbers far from the ends of the range, so any order of the additions gives
    // the same sums: both channels' taps are added in one pass.
    std::int64_t sumL = vL;
    std::int64_t sumR = vR;
    for (int i = 0; i < summedTaps; ++i)
    {
        const int32 at = p + kTapOffsets[i];
        sumL += tapRingL[at];
        sumR += tapRingR[at];
    }
    return pairOf(static_cast<double>(sumL / divisor + 1), static_cast<double>(sumR / divisor + 1)) *
           kIntegerStep;
}

template <typename T> void GiaskPlolt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double lean = static_cast<double>(param[kLeanFt]) * 2.0 - 1.0;
    const double amount = std::fabs(lean);
    const int32 taps = floorToInt(static_cast<double>(param[kDepth]) * 29.0 + 3.0);
    // A typed depth beyond the taps there are adds none; a typed negative one would leave
    // no taps to divide by.
    const int32 summedTaps = taps >= 1 && taps <= kMostTaps ? taps : 0;
    const std::int64_t divisor = taps >= 1 ? taps : 1;

    // Both channels' frames side by side, for the guard and the dither. The ring position in
    // a local for the block.
    int32 position = tapPosition;
    processFramePairs<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](StereoPair& frame)
        {
            if (position < 0 || position > kRingHalf) position = kRingHalf;
            const int32 p = position;
            const StereoPair average = averages(p, frame, summedTaps, divisor) * amount;
            if (lean < 0.0)
                frame = frame - average;
            else
                frame = frame * (1.0 - amount) + average;
            --position;
        },
        kSilencingFrame);
    tapPosition = position;
}
} // namespace taviromnivar::GiaskPlolt
