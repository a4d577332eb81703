#include "FyltBT3.h"

#include <bit>
#include <cstdint>

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::FyltBT3
{
using namespace equalisers;

// A crossover above the sample rate would truncate to a block count of 0 and an endless
// step that turns the output into not-a-number; such a crossover gets the shortest
// block, a count of 1.
CurveTiming timingFor(double freq)
{
    const int32 n = freq > 0.000001 ? std::max(1, truncateToInt(1.0 / freq)) : 999999;
    const double h = static_cast<double>(n);
    CurveTiming timing;
    timing.step = stepForCount(h);
    timing.stretch = stretchForCount(h, timing.step);
    return timing;
}

namespace
{
double bandGain(double v)
{
    const double b = v + 0.5;
    return (b * b * b + 3.0) * 0.25;
}

// One curve's state with both channels side by side, one lane each, for a block's run.
struct CurvePair
{
    StereoPair sum;
    StereoPair oldest, middle, newest;
    double phase;

    static CurvePair load(const SummedCurve& c)
    {
        return {pairOf(c.sumL, c.sumR), pairOf(c.left.oldest, c.right.oldest),
                pairOf(c.left.middle, c.right.middle), pairOf(c.left.newest, c.right.newest), c.phase};
    }
    void store(SummedCurve& c) const
    {
        c.sumL = sum[0];
        c.sumR = sum[1];
        c.left = {newest[0], middle[0], oldest[0]};
        c.right = {newest[1], middle[1], oldest[1]};
        c.phase = phase;
    }
};

// One curve fed with a pair; its control points are scaled block sums. Lane by lane the
// operations of a channel's own curve in the same order.
[[gnu::always_inline]] inline StereoPair curveStep(CurvePair& c, const CurveTiming& timing, StereoPair in)
{
    c.sum += in * timing.step;
    c.phase += timing.step;
    if (c.phase > 1.0)
    {
        const double factor = 0.5 - timing.step * 0.082;
        c.oldest = c.middle;
        c.middle = c.newest;
        c.newest = factor * c.sum;
        c.sum = StereoPair{0.0, 0.0};
        c.phase = 0.0;
    }
    const double t = c.phase * timing.stretch;
    return 2.0 * c.middle * (1.0 - t) * t + t * c.newest * t + ((1.0 - t) * c.oldest * (1.0 - t) + c.middle);
}

// The phase of a group of curves with one timing, stepped once for the frame: whether the
// block turned over (the phase passed 1 and starts again from 0) and where the frame lies
// on the curve.
struct PhaseStep
{
    bool turned;
    double t;
};
[[gnu::always_inline]] inline PhaseStep phaseStep(double& phase, const CurveTiming& timing)
{
    phase += timing.step;
    const bool turned = phase > 1.0;
    if (turned) phase = 0.0;
    return {turned, phase * timing.stretch};
}

// curveStep for a curve whose phase its group has stepped: the same operations on the
// sums and the control points.
[[gnu::always_inline]] inline StereoPair curveStepAt(CurvePair& c, const CurveTiming& timing, PhaseStep p,
                                                     StereoPair in)
{
    c.sum += in * timing.step;
    if (p.turned)
    {
        const double factor = 0.5 - timing.step * 0.082;
        c.oldest = c.middle;
        c.middle = c.newest;
        c.newest = factor * c.sum;
        c.sum = StereoPair{0.0, 0.0};
    }
    const double t = p.t;
    return 2.0 * c.middle * (1.0 - t) * t + t * c.newest * t + ((1.0 - t) * c.oldest * (1.0 - t) + c.middle);
}

// Whether the three curves of a group hold the same phase bits. They start at 0 and take
// the same steps, so they always do; the frames then step the phase once for the three.
bool samePhases(const CurvePair (&group)[3])
{
    return std::bit_cast<uint64_t>(group[1].phase) == std::bit_cast<uint64_t>(group[0].phase) &&
           std::bit_cast<uint64_t>(group[2].phase) == std::bit_cast<uint64_t>(group[0].phase);
}
} // namespace

template <typename T> void FyltBT3::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double highGain = bandGain(param[kHigh]);
    const double hMidGain = bandGain(param[kHMid]);
    const double lMidGain = bandGain(param[kLMid]);
    const double bassGain = bandGain(param[kBass]);
    const double highF = param[kHighF];
    const double bassF = param[kBassF];
    const double a = 1.0 - (1.0 - highF) * (1.0 - highF) - 0.5;
    const double b = static_cast<double>(param[kHMidF]) - 0.5;
    const double c = static_cast<double>(param[kLMidF]) - 0.5;
    const double d = bassF * bassF - 0.5;
    const double highFreq = std::pow((a + a + a + b) * 0.125 + 0.75, 1.618) / scale;
    const double lowFreq = std::pow((d + c + d + d) * 0.125 + 0.25, 1.618) / scale;
    const double midFreq = std::pow(lowFreq * 0.5 + highFreq * 0.5 + (c + b) * 0.125, 1.618) / scale;
    const CurveTiming highTiming = timingFor(highFreq);
    const CurveTiming midTiming = timingFor(midFreq);
    const CurveTiming lowTiming = timingFor(lowFreq);

    CurvePair highPair[3], midPair[3], lowPair[3];
    for (int k = 0; k < 3; ++k)
    {
        highPair[k] = CurvePair::load(high[k]);
        midPair[k] = CurvePair::load(mid[k]);
        lowPair[k] = CurvePair::load(low[k]);
    }

    // The frames read, guarded and dithered as pairs, and the whole in the AVX forms where
    // the processor has them.
    if (samePhases(highPair) && samePhases(midPair) && samePhases(lowPair))
    {
        inWideLanesWherePresent(
            [&]
            {
                double highPhase = highPair[0].phase;
                double midPhase = midPair[0].phase;
                double lowPhase = lowPair[0].phase;
                processFramePairs(
                    inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                    [&](StereoPair& x)
                    {
                        const PhaseStep highAt = phaseStep(highPhase, highTiming);
                        const PhaseStep midAt = phaseStep(midPhase, midTiming);
                        const PhaseStep lowAt = phaseStep(lowPhase, lowTiming);
                        for (int k = 0; k < 3; ++k)
                        {
                            const StereoPair highs = curveStepAt(highPair[k], highTiming, highAt, x);
                            const StereoPair mids = curveStepAt(midPair[k], midTiming, midAt, highs);
                            const StereoPair lows = curveStepAt(lowPair[k], lowTiming, lowAt, mids);
                            x = (highs - mids) * hMidGain + (x - highs) * highGain +
                                (mids - lows) * lMidGain + lows * bassGain;
                        }
                    },
                    kSpreadFineFrame);
                for (int k = 0; k < 3; ++k)
                {
                    highPair[k].phase = highPhase;
                    midPair[k].phase = midPhase;
                    lowPair[k].phase = lowPhase;
                }
            });
    }
    else
    {
        // Phases set apart from each other: each curve steps its own.
        inWideLanesWherePresent(
            [&]
            {
                processFramePairs(
                    inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                    [&](StereoPair& x)
                    {
                        for (int k = 0; k < 3; ++k)
                        {
                            const StereoPair highs = curveStep(highPair[k], highTiming, x);
                            const StereoPair mids = curveStep(midPair[k], midTiming, highs);
                            const StereoPair lows = curveStep(lowPair[k], lowTiming, mids);
                            x = (highs - mids) * hMidGain + (x - highs) * highGain +
                                (mids - lows) * lMidGain + lows * bassGain;
                        }
                    },
                    kSpreadFineFrame);
            });
    }

    for (int k = 0; k < 3; ++k)
    {
        highPair[k].store(high[k]);
        midPair[k].store(mid[k]);
        lowPair[k].store(low[k]);
    }
}

template void FyltBT3::processSamples<float>(float**, float**, int32);
template void FyltBT3::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(FyltBT3, kFilterCategory, 243, true,
                      "FyltBT3 refines the concept into four vivid, unified bands.", "2026-05-09", {"Latest"})
} // namespace taviromnivar::FyltBT3
