/*
 * Splits each stereo frame into three bands by smoothing it twice and recombining the differences.
 * An upper block curve follows the input, and a lower one follows the upper curve's output. Two
 * rings hold back the input and the mixed upper signal, so that each subtraction compares signals
 * with a similar lag. Block counts and ring lengths are worked out once per call, while curves,
 * sums, phases and ring positions carry over from one call to the next.
 */
#include "FyltBT2.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/DelayRing.h"

namespace taviromnivar::FyltBT2
{
using namespace equalisers;

namespace
{
struct CurveTiming
{
    double step = 1.0;
    double stretch = 0.5;
    int32 delayLength = 0;
};

CurveTiming timingFor(double r)
{
    // The count is one over r cut to a whole number, from 1 to 4096: 0.75 gives 1, 0.0625 gives
    // 16. A control at zero is raised to 0.00001 ahead of the division and ends at 4096.
    r = std::min(1.0, std::max(0.00001, r));
    const double h = static_cast<double>(std::min(4096, truncateToInt(1.0 / r)));
    CurveTiming timing;
    timing.step = stepForCount(h);
    timing.stretch = stretchForCount(h, timing.step);
    timing.delayLength = truncateToInt(h * 0.5 * timing.stretch);
    return timing;
}

// Stores a pair in a ring, moves on (wrapping past the length) and reads the pair there.
[[gnu::always_inline]] inline void ringStep(double (&ring)[2][kRingLength], int32& pos, int32 length,
                                            double& l, double& r)
{
    ring[0][pos] = l;
    ring[1][pos] = r;
    advanceRingPosition(pos, length);
    l = ring[0][pos];
    r = ring[1][pos];
}

// A curve fed with averaged block sums; returns its quarter-weighted values.
[[gnu::always_inline]] inline void curveStep(CurvePoints& left, CurvePoints& right, double& sumL,
                                             double& sumR, double& phase, const CurveTiming& timing,
                                             double inL, double inR, double& outL, double& outR)
{
    sumL += inL * timing.step;
    sumR += inR * timing.step;
    phase += timing.step;
    // The frame that passes 1 is already in the sums, so it closes the old block. The phase then
    // restarts at 0 and drops its excess.
    if (phase > 1.0)
    {
        left.shift(sumL);
        right.shift(sumR);
        phase = 0.0;
        sumL = 0.0;
        sumR = 0.0;
    }
    const double t = phase * timing.stretch;
    outL = left.value(t) * 0.25;
    outR = right.value(t) * 0.25;
}
} // namespace

template <typename T> void FyltBT2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double trebleGain = 2.0 * static_cast<double>(param[kTreble]);
    const double midGain = 2.0 * static_cast<double>(param[kMid]);
    const double bassGain = 2.0 * static_cast<double>(param[kBass]);
    const double upperX = param[kUpperX];
    const double lowerX = param[kLowerX];
    const CurveTiming upper = timingFor(upperX / scale);
    const CurveTiming lower = timingFor(lowerX * lowerX / scale);

    // The treble's share of the mid gain, the same quotient every frame takes.
    const double trebleShare = midGain > 0.0001 ? trebleGain / midGain : 0.0;

    // The curves' state in locals for the block, where the delay rings' stores cannot
    // reach it; it goes back to the members at the block's end.
    CurvePoints uL0 = upperL, uR0 = upperR, lL0 = lowerL, lR0 = lowerR;
    double uSumL = upperSumL, uSumR = upperSumR, uPhase = upperPhase;
    double lSumL = lowerSumL, lSumR = lowerSumR, lPhase = lowerPhase;
    int32 inPos = inputDelayPos, upPos = upperDelayPos;

    processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& inL, double& inR)
        {
            double uL = 0.0, uR = 0.0;
            curveStep(uL0, uR0, uSumL, uSumR, uPhase, upper, inL, inR, uL, uR);
            double delayedL = inL, delayedR = inR;
            ringStep(inputDelay, inPos, upper.delayLength, delayedL, delayedR);
            double lL = 0.0, lR = 0.0;
            // Fed before the treble is mixed into uL and uR, so the bass band does not depend on
            // the treble gain.
            curveStep(lL0, lR0, lSumL, lSumR, lPhase, lower, uL, uR, lL, lR);
            if (midGain > 0.0001)
            {
                // The multiplication by midGain at the end undoes the division in the share:
                // treble 1.5 and mid 0.5 give a share of 3, and 3 * 0.5 is 1.5 again.
                uL += (delayedL - uL) * trebleShare;
                uR += (delayedR - uR) * trebleShare;
            }
            ringStep(upperDelay, upPos, lower.delayLength, uL, uR);
            // With all three gains at 1 the curves cancel, up to rounding, and what remains is the
            // input delayed by both rings.
            inL = (uL - lL) * midGain + lL * bassGain;
            inR = (uR - lR) * midGain + lR * bassGain;
        },
        kStandardFrame);

    upperL = uL0;
    upperR = uR0;
    lowerL = lL0;
    lowerR = lR0;
    upperSumL = uSumL;
    upperSumR = uSumR;
    upperPhase = uPhase;
    lowerSumL = lSumL;
    lowerSumR = lSumR;
    lowerPhase = lPhase;
    inputDelayPos = inPos;
    upperDelayPos = upPos;
}

template void FyltBT2::processSamples<float>(float**, float**, int32);
template void FyltBT2::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(FyltBT2, kFilterCategory, 251, true,
                      "FyltBT2 is a unique, subtle three-band shelving EQ.", "2026-02-14", {})
} // namespace taviromnivar::FyltBT2
