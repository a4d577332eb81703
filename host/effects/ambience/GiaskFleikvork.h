// A single-tap stereo tape echo whose length walks towards a new Delay setting one
// sample at a time, bending the pitch of the echoes; inside the loop the Lean/Ft filter
// subtracts or blends in the average of prime-spaced taps over a 24-bit history.
#pragma once

#include "AmbienceFrame.h"
#include "host/FrameChunks.h"
#include "host/LibraryMath.h"
#include "host/StereoPair.h"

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

        // Both channels side by side, each slot of the ring holding the pair; the
        // positions held in locals for the block.
        int32 index = historyIndex;
        int32 at = position;
        int32 length = currentDelay;
        int32 glide = glideTotal;
        processFramePairs(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                          [&](StereoPair& frame)
                          {
                              const StereoPair in = pairFiniteOrZero(frame);
                              if (index < 0 || index > 128) index = 128;
                              if (at < 0 || at > length) at = length;
                              const StereoPair sum =
                                  loopValue(in, buffer[at], index, regen, taps, leanFat, amount);
                              glide += std::abs(length - target);
                              if (glide > 9000)
                              {
                                  if (length > target)
                                  {
                                      buffer[at] = sum;
                                      --at;
                                      --length;
                                      if (at < 0) at = length;
                                      buffer[at] = sum;
                                  }
                                  if (length < target)
                                  {
                                      ++at;
                                      ++length;
                                      if (at > length) at = 0;
                                      buffer[at] = sum;
                                  }
                                  glide = 0;
                              }
                              else
                              {
                                  buffer[at] = sum;
                              }
                              --index;
                              --at;
                              if (at < 0 || at > length) at = length;
                              frame = wetGain * buffer[at] + dryGain * in;
                          });
        historyIndex = index;
        position = at;
        currentDelay = length;
        glideTotal = glide;
    }

protected:
    static int32 saturated(int64_t v)
    {
        if (v > INT32_MAX) return INT32_MAX;
        if (v < INT32_MIN) return INT32_MIN;
        return static_cast<int32>(v);
    }

    // Both channels' 32-bit totals over a tap count of 3 to 32, divided as integers (the
    // quotient truncated) and read as doubles. Divided in double and truncated, each is
    // exact where the quotient is whole, and otherwise lies at least 1/32 from any whole
    // number while its rounding moves it by at most 2^-22: the truncation is the integer
    // division's.
    static StereoPair truncatedQuotients(int32 totalL, int32 totalR, int32 taps)
    {
        const StereoPair total = pairOf(static_cast<double>(totalL), static_cast<double>(totalR));
        const __m128i whole = _mm_cvttpd_epi32(reinterpret_cast<__m128d>(total / static_cast<double>(taps)));
        return reinterpret_cast<StereoPair>(_mm_cvtepi32_pd(whole));
    }

    // The loop sums of both channels after the lean or fat filter. They are held within
    // what the history can represent, so that a regeneration above unity cannot run to
    // infinity.
    StereoPair loopValue(StereoPair in, StereoPair echo, int32 index, double regen, int32 taps,
                         double leanFat, double amount)
    {
        StereoPair sum = regen * echo + in;
        sum = inlineFmax(splat<StereoPair>(-kLoopLimit), inlineFmin(splat<StereoPair>(kLoopLimit), sum));
        // The clamp keeps both products within 32 bits and leaves no non-number, so the
        // truncation of the pair is truncateToInt of each.
        const __m128i q = _mm_cvttpd_epi32(reinterpret_cast<__m128d>(sum * kQuantum));
        // Both entries side by side, each in 64 bits, so that the taps' totals are
        // summed as they are for each channel.
        const __m128i entry = _mm_unpacklo_epi32(q, _mm_srai_epi32(q, 31));
        history[index] = history[index + 128] = entry;
        __m128i acc = entry;
        for (int32 k = 1; k <= taps; ++k) acc = _mm_add_epi64(acc, history[index + kTapOffsets[k]]);
        const StereoPair quotient =
            truncatedQuotients(saturated(_mm_cvtsi128_si64(acc)),
                               saturated(_mm_cvtsi128_si64(_mm_unpackhi_epi64(acc, acc))), taps) +
            1.0;
        const StereoPair avg = quotient * 1.1920928955078125e-07 * amount;
        return leanFat < 0.0 ? sum - avg : sum * (1.0 - amount) + avg;
    }

    // Both channels' history entries, each widened to 64 bits.
    __m128i history[258] = {};
    StereoPair buffer[44100] = {};
    int32 historyIndex = 0;
    int32 position = 0;
    int32 currentDelay = 0;
    int32 glideTotal = 0;
};
} // namespace taviromnivar::GiaskFleikvork
