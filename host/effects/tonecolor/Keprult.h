// A colour effect with level riders: input gain, a rider that pulls loud passages down,
// the 33-tap tone kernel, a second rider, a randomised one-sample smear, a dry/wet blend
// and a linear output level.
#pragma once

#include "ToneKernels.h"
#include "host/LibraryMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace taviromnivar::Keprult
{
using namespace tonecolor;

enum
{
    kDryWet,
    kPersnlty,
    kDrive,
    kOutput,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Dry/Wet", "", 1.0f),
    numberParam("Persnlty", "", 0.3333333f, timesThree, thirdOf),
    numberParam("Drive", "", 0.3333333f, timesThree, thirdOf),
    numberParam("Output", "", 1.0f),
};

inline constexpr double kSmearDepth = 0.054;
inline constexpr double kGainTilt = 0.226;

// One level rider: two gain cells used on alternate frames and the magnitude of the
// previous input. The gain falls towards threshold / level when the level is high and
// recovers towards 1 by ((1 - G) f)^7 otherwise.
struct LevelRider
{
    double& cellA;
    double& cellB;
    double& previous;

    double ride(double x, bool flip, double threshold, double recovery)
    {
        const double mag = std::fabs(x);
        const double m = inlineFmin(previous, mag);
        if (m > 2.0)
        {
            cellA = (1.0 / m + cellA) * 0.5;
            cellB = (1.0 / m + cellB) * 0.5;
        }
        double& cell = flip ? cellA : cellB;
        const double gain = cell;
        const double out = x * gain;
        if (m * gain > threshold)
            cell = (2.0 * gain + threshold / (m * gain)) / 3.0;
        else if (gain < 1.0)
            cell = gain + std::pow((1.0 - gain) * recovery, 7);
        // A non-finite sample would leave the gain NaN for good: it starts again at 1.
        if (!std::isfinite(cellA)) cellA = 1.0;
        if (!std::isfinite(cellB)) cellB = 1.0;
        previous = mag;
        keepFinite(previous);
        return out;
    }
};

// Both channels' riders side by side, one lane each, their state held for a block. Where
// in neither lane the level is high, the gain is pulled down or it recovers, the cells keep
// their values (a cell is always finite) and only the previous level moves; any other
// frame takes each channel's rider.
struct PairedLevelRider
{
    StereoPair cellA;
    StereoPair cellB;
    StereoPair previous;

    // kHighPulls: the threshold is below 2, so that a high level (above 2) at a gain not below
    // 1 gives a level times gain above the threshold, and its own test is left out.
    template <bool kHighPulls> StereoPair ride(StereoPair x, bool flip, double threshold, double recovery)
    {
        const StereoPair mag = pairMagnitude(x);
        // fmin(previous, mag): the previous level is always a magnitude or +0, never a
        // non-number and never -0, so the packed minimum (which gives its second operand
        // where mag is not a number, and for equal values, which are then the same) is the
        // library's.
        const StereoPair m = _mm_min_pd(mag, previous);
        const StereoPair gain = flip ? cellA : cellB;
        __m128d moves =
            _mm_or_pd(_mm_cmpgt_pd(m * gain, _mm_set1_pd(threshold)), _mm_cmplt_pd(gain, _mm_set1_pd(1.0)));
        if constexpr (!kHighPulls) moves = _mm_or_pd(moves, _mm_cmpgt_pd(m, _mm_set1_pd(2.0)));
        if (_mm_movemask_pd(moves) != 0) [[unlikely]]
            return rideEach(x, flip, threshold, recovery);
        // keepFinite on a magnitude: kept where it is not above the largest double.
        previous =
            mag <= splat<StereoPair>(std::numeric_limits<double>::max()) ? mag : splat<StereoPair>(0.0);
        return x * gain;
    }

    // Each channel's rider, away from the frame loop so that its lanes are taken apart only
    // when it runs.
    [[gnu::noinline, gnu::cold]] StereoPair rideEach(StereoPair x, bool flip, double threshold,
                                                     double recovery)
    {
        double aL = cellA[0], aR = cellA[1];
        double bL = cellB[0], bR = cellB[1];
        double pL = previous[0], pR = previous[1];
        LevelRider left{aL, bL, pL};
        LevelRider right{aR, bR, pR};
        const StereoPair out =
            pairOf(left.ride(x[0], flip, threshold, recovery), right.ride(x[1], flip, threshold, recovery));
        cellA = pairOf(aL, aR);
        cellB = pairOf(bL, bR);
        previous = pairOf(pL, pR);
        return out;
    }
};

// step(t, turn) for each frame t below count in order, the turn starting at first and
// changing every frame: two frames at a time, in a loop of its own for each first turn, so
// that the turn is known in each step and needs no test.
template <class Step> inline void framesInTurn(int32 count, bool first, Step&& step)
{
    const auto inTurn = [&](auto even)
    {
        constexpr bool kEven = decltype(even)::value;
        int32 t = 0;
        for (; t + 2 <= count; t += 2)
        {
            step(t, kEven);
            step(t + 1, !kEven);
        }
        if (t < count) step(t, kEven);
    };
    if (first)
        inTurn(std::true_type{});
    else
        inTurn(std::false_type{});
}

class Keprult : public EffectFrame<Keprult, kParams>
{
public:
    static constexpr const char* effectName = "Keprult";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double a = squaredAboveOne(static_cast<double>(param[kPersnlty]) * 3.0);
        const double c = std::sqrt(a);
        const double d = static_cast<double>(param[kDrive]) * 3.0;
        const double threshold = (6.0 - d) / 6.0;
        const double recovery = d * 0.03125;
        const double g = squaredAboveOne(d) * (1.0 + kGainTilt * c);
        const double wet = static_cast<double>(param[kDryWet]);
        const double dry = 1.0 - static_cast<double>(param[kDryWet]);
        const double outputLevel = static_cast<double>(param[kOutput]);

        // The riders move a cell only after the frame it gives has passed, so a drive gain that
        // jumps up (from 0 at Drive 0 to 9 at Drive 1) would pass the first frames after it up
        // to nine times louder than the rider lets through: a changed drive gain glides across
        // the block, so the riders follow the level as it rises.
        const double gainFrom = lastDriveGain >= 0.0 ? lastDriveGain : g;
        const double gainStep = (g - gainFrom) / static_cast<double>(std::max<int32>(sampleFrames, 1));
        const bool glides = gainFrom != g;
        lastDriveGain = g;
        int32 framesDone = 0;

        PairedLevelRider in{pairOf(inGainAL, inGainAR), pairOf(inGainBL, inGainBR), pairOf(inPrevL, inPrevR)};
        PairedLevelRider out{pairOf(outGainAL, outGainAR), pairOf(outGainBL, outGainBR),
                             pairOf(outPrevL, outPrevR)};
        StereoPair last = pairOf(lastSampleL, lastSampleR);
        const bool kernelOn = c > 0.0;

        // Both channels side by side, one lane each, a chunk of frames at a time: the input
        // riders of the chunk, then its kernel sums, several frames together, then the rest
        // of each frame in order. The kernel reads only what the input riders give, and the
        // riders of each side take the frames in order.
        PairedToneKernel<33> kernel(historyL, historyR);
        // Which cell the riders use, held for the block.
        bool blockFlip = flip;
        // A wet share and an output level of exactly 1 give each product back as it is: they
        // are left out.
        const bool unitMix = wet == 1.0 && outputLevel == 1.0;
        // The riders' test for a high level is implied by the one for the threshold below 2.
        const bool highPulls = threshold < 2.0;
        const auto chunkOf = [&](StereoPair* frames, int32 count, const StereoPair* seeds, auto high)
        {
            constexpr bool kHighPulls = decltype(high)::value;
            const bool first = blockFlip;
            StereoPair x[kFrameChunk];
            if (glides)
                framesInTurn(count, first,
                             [&](int32 t, bool turn)
                             {
                                 const double gain =
                                     gainFrom + gainStep * static_cast<double>(framesDone + t + 1);
                                 x[t] = in.ride<kHighPulls>(frames[t] * gain, turn, threshold, recovery);
                             });
            else
                framesInTurn(count, first,
                             [&](int32 t, bool turn)
                             { x[t] = in.ride<kHighPulls>(frames[t] * g, turn, threshold, recovery); });
            framesDone += count;
            if (kernelOn) kernel.run(x, count, c, kKeprultKernel);
            const auto outFrame = [&](int32 t, bool turn, auto unit)
            {
                const StereoPair y = out.ride<kHighPulls>(x[t], turn, threshold, recovery);
                // The smear mixes in the previous unsmeared sample.
                const StereoPair r = smearShares(seeds[t], kSmearDepth);
                const StereoPair z = (1.0 - r) * y + r * last;
                last = pairFiniteOrZero(y);
                if constexpr (decltype(unit)::value)
                    frames[t] = z + frames[t] * dry;
                else
                    frames[t] = (z * wet + frames[t] * dry) * outputLevel;
            };
            if (unitMix)
                framesInTurn(count, first, [&](int32 t, bool turn) { outFrame(t, turn, std::true_type{}); });
            else
                framesInTurn(count, first, [&](int32 t, bool turn) { outFrame(t, turn, std::false_type{}); });
            blockFlip = count % 2 == 0 ? first : !first;
        };
        const auto chunk = [&](StereoPair* frames, int32 count, const StereoPair* seeds)
        {
            if (highPulls)
                chunkOf(frames, count, seeds, std::true_type{});
            else
                chunkOf(frames, count, seeds, std::false_type{});
        };
        processSeededFramePairChunks<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR, chunk);
        flip = blockFlip;
        inGainAL = in.cellA[0];
        inGainAR = in.cellA[1];
        inGainBL = in.cellB[0];
        inGainBR = in.cellB[1];
        inPrevL = in.previous[0];
        inPrevR = in.previous[1];
        outGainAL = out.cellA[0];
        outGainAR = out.cellA[1];
        outGainBL = out.cellB[0];
        outGainBR = out.cellB[1];
        outPrevL = out.previous[0];
        outPrevR = out.previous[1];
        lastSampleL = last[0];
        lastSampleR = last[1];
        if (kernelOn) kernel.store(historyL, historyR);
    }

    double inGainAL = 1.0;
    double inGainBL = 1.0;
    double outGainAL = 1.0;
    double outGainBL = 1.0;
    double inPrevL = 0.0;
    double outPrevL = 0.0;
    double inGainAR = 1.0;
    double inGainBR = 1.0;
    double outGainAR = 1.0;
    double outGainBR = 1.0;
    double inPrevR = 0.0;
    double outPrevR = 0.0;
    bool flip = false;
    // The drive gain of the last block; negative before the first.
    double lastDriveGain = -1.0;
    KernelHistory historyR = {};
    double lastSampleR = 0.0;
    KernelHistory historyL = {};
    double lastSampleL = 0.0;
};
} // namespace taviromnivar::Keprult
