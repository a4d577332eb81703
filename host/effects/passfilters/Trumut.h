// A distance simulator: a slew-dependent level follower with a short averaging of its
// results, so that slowly changing sound passes and fast changes are smeared away, the
// more the farther the distance.
#pragma once

#include "PassFilterFrame.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/effects/shared/HeldScale.h"
#include "host/effects/shared/RatesAbove48k.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::Trumut
{
using namespace passfilters;

enum
{
    kTrumut,
    kDryWet,
    kParamCount
};

inline double milesDisplay(double v)
{
    return v * 2.0;
}
inline double milesFromText(double x)
{
    return x * 0.5;
}

inline constexpr EffectParam kParams[] = {
    numberParam("Trumut", "miles", 0.0f, milesDisplay, milesFromText),
    numberParam("Dry/Wet", " ", 1.0f),
};

// Just below a quarter turn: a change this large or larger leaves the level in place.
inline constexpr double kQuarterTurn = 1.5707963267949;

// One channel's follower.
struct Follower
{
    double step = 0.0;
    double olderResult = 0.0;
    double lastResult = 0.0;
    double level = 0.0;
};

class Trumut : public EffectFrame<Trumut, kParams>
{
public:
    static constexpr const char* effectName = "Trumut";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    Follower left;
    Follower right;
    HeldScale heldReach;          // the reach the followers' level and step were written at
    HeldScale heldGainCorrection; // the gain their results were to leave through
};

template <typename T> void Trumut::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // A typed negative distance counts as none, so the reach never falls to zero.
    const double miles = std::max(0.0, static_cast<double>(param[kTrumut]) * 2.0);
    const double scale = overallScale(sampleRate);
    const double reach = (std::pow(miles, 3.0) * 12.0 + 0.6) * scale;
    // The averaging weighs the result before last by a third of the reach and the last one
    // by half of it, so its time in samples grows with the square of the rate: at 352.8 kHz
    // it lasted some seven times as long in seconds as at 48 kHz, and two seconds after
    // full-scale noise at every control at 1 its tail still sounded at -57 dBFS, where 48 kHz
    // leaves -168. From 48 kHz up the third is taken from the reach 48 kHz gives, so the
    // averaging lasts as long in seconds as there, and with it the gain that makes up for
    // what it smears away; up to 48 kHz nothing changes.
    const double reachAt48k = reach / samplesPer48kSample(scale);
    const double thirdReach = reachAt48k / 3.0;
    const double halfReach = reach * 0.5;
    const double gainCorrection = 1.0 + reachAt48k / 6.0;
    const double wet = param[kDryWet];
    const double dry = 1.0 - wet;
    // The level and the step are held at the reach they were written at, and the results at
    // the gain correction they leave through: a new distance carries both to its own, so
    // that what the followers hold leaves at the level it came in. Read at the new reach
    // and gain, a jump from 2 miles to none gave the level back some 26 dB too loud, up to
    // +36 dBFS on full-scale noise, and one from none to 2 miles the results three times
    // too loud.
    const double reachRatio = heldReach.ratioTo(reach);
    const double gainRatio = heldGainCorrection.ratioTo(gainCorrection);
    if (reachRatio != 1.0 || gainRatio != 1.0)
        for (Follower* f : {&left, &right})
        {
            f->level *= reachRatio;
            f->step *= reachRatio;
            f->olderResult /= gainRatio;
            f->lastResult /= gainRatio;
        }

    // Both channels' followers side by side, one in each lane, held in locals for the
    // block; the frames are read, guarded, stepped and dithered as pairs, and the whole
    // takes the AVX forms where the processor has them. Both sines are taken one after
    // the other.
    StereoPair step = pairOf(left.step, right.step);
    StereoPair olderResult = pairOf(left.olderResult, right.olderResult);
    StereoPair lastResult = pairOf(left.lastResult, right.lastResult);
    StereoPair level = pairOf(left.level, right.level);
    const StereoPair quarterTurn = splat<StereoPair>(kQuarterTurn);
    const StereoPair zero = splat<StereoPair>(0.0);
    inWideLanesWherePresent(
        [&]
        {
            processFramePairs(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair& x)
                {
                    const StereoPair newStep = x * reach - level;
                    const StereoPair change = pairMagnitude(newStep - step);
                    step = newStep;
                    // The smaller of the change and the quarter turn, and the larger of 0
                    // and what the sine leaves, as std::min and std::max give them.
                    const StereoPair angle = reinterpret_cast<StereoPair>(_mm_min_pd(
                        reinterpret_cast<__m128d>(quarterTurn), reinterpret_cast<__m128d>(change)));
                    const StereoPair rest = 1.0 - pairOf(std::sin(angle[0]), std::sin(angle[1]));
                    level += reinterpret_cast<StereoPair>(_mm_max_pd(reinterpret_cast<__m128d>(rest),
                                                                     reinterpret_cast<__m128d>(zero))) *
                             newStep;
                    const StereoPair bias = change + halfReach;
                    const StereoPair result =
                        ((level / reach + thirdReach * olderResult) / (1.0 + thirdReach) +
                         lastResult * bias) /
                        (bias + 1.0);
                    olderResult = lastResult;
                    lastResult = result;
                    const StereoPair y = result * gainCorrection;
                    x = wet < 1.0 ? x * dry + y * wet : y;
                },
                kSilencingFrame);
        });
    left = {step[0], olderResult[0], lastResult[0], level[0]};
    right = {step[1], olderResult[1], lastResult[1], level[1]};
}
} // namespace taviromnivar::Trumut
