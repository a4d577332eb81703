// A dual panner with continuous controls: a power-law volume and a sine pan law per
// input channel, every control ramped linearly across each block.
#pragma once

#include "UtilityCommon.h"
#include "host/EffectFrame.h"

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

// The last result of a pure function kept with the bits of its argument and given again
// for the same bits: the smoothed controls hold still between moves, and their gains and
// sines with them.
struct HeldValue
{
    bool held = false;
    std::uint64_t argument = 0;
    double value = 0.0;

    template <class F> double of(double x, F&& f)
    {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
        if (!held || bits != argument)
        {
            held = true;
            argument = bits;
            value = f(x);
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
        HeldValue lGainHeld, rGainHeld, lSineHeld, rSineHeld, lCosineHeld, rCosineHeld;
        for (int32 i = 0; i < sampleFrames; ++i)
        {
            const int32 framesLeft = sampleFrames - 1 - i;
            const double left = guardDenormal(static_cast<double>(inputs[0][i]), ditherSeedL);
            const double right = guardDenormal(static_cast<double>(inputs[1][i]), ditherSeedR);
            const double lGain = lGainHeld.of(lVol.at(framesLeft, sampleFrames), volumeGain);
            const double lAngle = lPan.at(framesLeft, sampleFrames) * kQuarterTurn;
            const double rGain = rGainHeld.of(rVol.at(framesLeft, sampleFrames), volumeGain);
            const double rAngle = rPan.at(framesLeft, sampleFrames) * kQuarterTurn;
            advanceSeeds(ditherSeedL, ditherSeedR);
            const double outL = (rCosineHeld.of(kQuarterTurn - rAngle, sine) * rGain) * right +
                                (lCosineHeld.of(kQuarterTurn - lAngle, sine) * lGain) * left;
            const double outR =
                (rSineHeld.of(rAngle, sine) * rGain) * right + (lSineHeld.of(lAngle, sine) * lGain) * left;
            outputs[0][i] = finishSample<T>(outL, ditherSeedL);
            outputs[1][i] = finishSample<T>(outR, ditherSeedR);
        }
    }

protected:
    // Raw parameter values (0 to 1), starting at the defaults.
    SmoothingPair lVol{0.5, 0.5};
    SmoothingPair rVol{0.5, 0.5};
    SmoothingPair lPan{0.0, 0.0};
    SmoothingPair rPan{1.0, 1.0};
};
} // namespace taviromnivar::DugiakBronSveing
