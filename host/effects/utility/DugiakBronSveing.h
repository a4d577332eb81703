// A dual panner with continuous controls: a power-law volume and a sine pan law per
// input channel, every control ramped linearly across each block.
#pragma once

#include "UtilityCommon.h"
#include "host/EffectFrame.h"
#include "host/FrameChunks.h"
#include "host/StereoPair.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace taviromnivar::DugiakBronSveing
{
enum
{
    kLVol,
    kLPan,
    kRVol,
    kRPan,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("L Vol", "", 0.5f),
    numberParam("L Pan", "", 0.0f),
    numberParam("R Vol", "", 0.5f),
    numberParam("R Pan", "", 1.0f),
};
static_assert(std::size(kParams) == kParamCount);

// A quarter turn as the pan law has always used it (not the double nearest pi/2).
inline constexpr double kQuarterTurn = 1.57079633;

// (2v)^(2v + 0.618...): 0 at 0, 1 at 0.5, about 6.14 at 1. A volume below 0 (reachable
// only by typed text) would raise a negative base; it silences the channel instead.
inline double volumeGain(double volume)
{
    if (!(volume > 0.0)) return 0.0;
    return std::pow(2.0 * volume, 2.0 * volume + 0.6180339887498949);
}

// The last results of a pure function on a pair of arguments, one in each lane, kept
// with the arguments' bits and given again while neither lane's bits move: the smoothed
// controls hold still between moves, and their gains and sines with them. (A lane whose
// bits held while the other's moved takes the same result again from the same bits.)
struct HeldPair
{
    bool held = false;
    __m128i argument = _mm_setzero_si128();
    StereoPair value = {};

    template <class F> StereoPair of(StereoPair x, F&& f)
    {
        const __m128i bits = _mm_castpd_si128(reinterpret_cast<__m128d>(x));
        if (!held || _mm_movemask_epi8(_mm_cmpeq_epi32(bits, argument)) != 0xffff)
        {
            held = true;
            argument = bits;
            value = pairOf(f(x[0]), f(x[1]));
        }
        return value;
    }
};

class DugiakBronSveing : public EffectFrame<DugiakBronSveing, kParams>
{
public:
    static constexpr const char* effectName = "DugiakBronSveing";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        lVol.shift(static_cast<double>(param[kLVol]));
        lPan.shift(static_cast<double>(param[kLPan]));
        rVol.shift(static_cast<double>(param[kRVol]));
        rPan.shift(static_cast<double>(param[kRPan]));
        const auto sine = [](double x) { return std::sin(x); };
        // The left control's values in the first lane and the right one's in the second.
        const StereoPair volFrom = pairOf(lVol.paramFrom, rVol.paramFrom);
        const StereoPair volTo = pairOf(lVol.paramTo, rVol.paramTo);
        const StereoPair panFrom = pairOf(lPan.paramFrom, rPan.paramFrom);
        const StereoPair panTo = pairOf(lPan.paramTo, rPan.paramTo);
        HeldPair gainsHeld, lSinesHeld, rSinesHeld;
        int32 framesLeft = sampleFrames;
        processFramePairs<T>(
            inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
            [&](StereoPair& frame)
            {
                // SmoothingPair::at for both controls of a kind at once.
                --framesLeft;
                const double t = static_cast<double>(framesLeft) / static_cast<double>(sampleFrames);
                const StereoPair gains = gainsHeld.of(t * volFrom + (1.0 - t) * volTo, volumeGain);
                const StereoPair angles = (t * panFrom + (1.0 - t) * panTo) * kQuarterTurn;
                // Each control's cosine (the sine a quarter turn on) and sine.
                const StereoPair lSines = lSinesHeld.of(pairOf(kQuarterTurn - angles[0], angles[0]), sine);
                const StereoPair rSines = rSinesHeld.of(pairOf(kQuarterTurn - angles[1], angles[1]), sine);
                // The left output in the first lane, the right one in the second.
                frame = (rSines * gains[1]) * frame[1] + (lSines * gains[0]) * frame[0];
            });
    }

protected:
    // Raw parameter values (0 to 1), starting at the defaults.
    SmoothingPair lVol{0.5, 0.5};
    SmoothingPair rVol{0.5, 0.5};
    SmoothingPair lPan{0.0, 0.0};
    SmoothingPair rPan{1.0, 1.0};
};
} // namespace taviromnivar::DugiakBronSveing
