#include "Shodwael.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/PairFloor.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace taviromnivar::Shodwael
{
TAVIR_REGISTER_EFFECT(Shodwael, dynamics::kDynamicsCategory, 188, false,
                      "Shodwael is a combination compressor gate.", "2022-11-21", {})

namespace
{
// The hold runs down by this much per sample, whatever the rate.
constexpr double kGateFall = 0.028331119964586;
constexpr int32 kHoldOnRise = 66;
constexpr int32 kLongestHold = 220;
} // namespace

double Shodwael::compress(std::array<double, kGainStateSize>& g, double x, bool setA, double compGain,
                          double speedStep, double keep)
{
    const double v = x * compGain;
    const double up = std::max(0.0, v + 1.0);
    const double down = std::max(0.0, 1.0 - v);
    g[kPositivePower] = up * up * speedStep + keep * g[kPositivePower];
    g[kNegativePower] = down * down * speedStep + keep * g[kNegativePower];
    const double wUp = std::min(1.0, up * 0.5);
    const double wDown = std::min(1.0, down * 0.5);
    double& positive = g[setA ? kPositiveA : kPositiveB];
    double& negative = g[setA ? kNegativeA : kNegativeB];
    if (v > 0.0)
        positive = keep * positive + (1.0 / g[kPositivePower]) * speedStep;
    else
        negative = keep * negative + speedStep * (1.0 / g[kNegativePower]);
    return (wDown * negative + wUp * positive) * v / compGain;
}

// A closing gate bends the signal toward a residue that follows its square; a shut one
// passes nothing, whatever the bend would have given.
double Shodwael::closingBend(double wet, double g)
{
    if (g == 0.0) return 0.0;
    const double r = (1.0 - std::cos(std::fabs(wet))) * (1.0 - g);
    return wet > 0.0 ? r + g * wet : g * wet - r;
}

template <typename T> void Shodwael::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double comp = static_cast<double>(param[kComp]);
    const double compGain = 1.0 + 35.0 * std::pow(comp, 5);
    const double speedStep =
        (0.0005 + 0.01 * std::pow(static_cast<double>(param[kSpeed]), 4)) / overallScale(sampleRate);
    const double keep = 1.0 - speedStep;
    const double gateThreshold = std::pow(static_cast<double>(param[kGate]), 3) / 3.0 + 0.00018;
    const double gateRetrigger = gateThreshold * 1.1;
    const double mix = static_cast<double>(param[kDryWet]);
    const bool unitGain = compGain == 1.0;

    // Both channels' gain state in pairs of lanes, held in registers for the block; the
    // two alternating sets trade places each frame instead of being picked by index.
    const StereoPair zero = splat<StereoPair>(0.0);
    const StereoPair one = splat<StereoPair>(1.0);
    const StereoPair half = splat<StereoPair>(0.5);
    const StereoPair gainPair = splat<StereoPair>(compGain);
    const StereoPair stepPair = splat<StereoPair>(speedStep);
    const StereoPair keepPair = splat<StereoPair>(keep);
    StereoPair positivePower = pairOf(gainStateL[kPositivePower], gainStateR[kPositivePower]);
    StereoPair negativePower = pairOf(gainStateL[kNegativePower], gainStateR[kNegativePower]);
    const int curPositive = useSetA ? kPositiveA : kPositiveB;
    const int curNegative = useSetA ? kNegativeA : kNegativeB;
    const int otherPositive = useSetA ? kPositiveB : kPositiveA;
    const int otherNegative = useSetA ? kNegativeB : kNegativeA;
    StereoPair positive = pairOf(gainStateL[curPositive], gainStateR[curPositive]);
    StereoPair negative = pairOf(gainStateL[curNegative], gainStateR[curNegative]);
    StereoPair positiveNext = pairOf(gainStateL[otherPositive], gainStateR[otherPositive]);
    StereoPair negativeNext = pairOf(gainStateL[otherNegative], gainStateR[otherNegative]);
    // Both channels' gates side by side too: the half-wave count (a whole number, exact in
    // a double) and the hold. A gate stood shut after a frame exactly when its hold had run
    // out to 0, so the hold alone tells a shut gate from an open one.
    const StereoPair holdOnRise = splat<StereoPair>(static_cast<double>(kHoldOnRise));
    const StereoPair longestHold = splat<StereoPair>(static_cast<double>(kLongestHold));
    const StereoPair gateFall = splat<StereoPair>(kGateFall);
    const StereoPair thresholdPair = splat<StereoPair>(gateThreshold);
    const StereoPair retriggerPair = splat<StereoPair>(gateRetrigger);
    using LaneMask = decltype(zero < zero);
    LaneMask wasNonPositive = {left.wasNonPositive ? -1 : 0, right.wasNonPositive ? -1 : 0};
    StereoPair count =
        pairOf(static_cast<double>(left.halfWaveCount), static_cast<double>(right.halfWaveCount));
    StereoPair gateLevel = pairOf(left.gateLevel, right.gateLevel);

    processFramePairs<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](StereoPair& x)
        {
            const StereoPair v = x * gainPair;
            const StereoPair upSum = v + one;
            const StereoPair downSum = one - v;
            const StereoPair up = pairMax(zero, upSum);
            const StereoPair down = pairMax(zero, downSum);
            positivePower = up * up * stepPair + keepPair * positivePower;
            negativePower = down * down * stepPair + keepPair * negativePower;
            const StereoPair upHalf = up * half;
            const StereoPair downHalf = down * half;
            const StereoPair wUp = pairMin(one, upHalf);
            const StereoPair wDown = pairMin(one, downHalf);
            // Only the average on the side of the excursion moves; its power is the divisor.
            const auto rising = v > zero;
            const StereoPair moving = rising ? positive : negative;
            const StereoPair power = rising ? positivePower : negativePower;
            const StereoPair moved = keepPair * moving + (one / power) * stepPair;
            positive = rising ? moved : positive;
            negative = rising ? negative : moved;
            StereoPair wet = (wDown * negative + wUp * positive) * v;
            // A gain of exactly 1 (no compression) leaves the quotient as it was.
            if (!unitGain) wet = wet / gainPair;
            std::swap(positive, positiveNext);
            std::swap(negative, negativeNext);

            // The gate: the count restarts when a half-wave rises and grows through the
            // others, up to its longest.
            const auto above = x > zero;
            const StereoPair grown = above ? count : count + one;
            count = chooseLanes(reinterpret_cast<__m128d>(above & wasNonPositive), holdOnRise, grown);
            wasNonPositive = ~above;
            // A whole count above 220.9 is one above 220: the limit is the smaller of the two.
            count = pairMin(longestHold, count);
            // A shut gate opens on a level above the threshold, an open one holds longer on
            // a level above the retrigger; otherwise the hold runs down.
            const StereoPair magnitude = pairMagnitude(x);
            const auto wasShut = gateLevel == zero;
            const auto opens = (wasShut & (magnitude > thresholdPair)) |
                               (~wasShut & (magnitude > retriggerPair) & (count > gateLevel));
            gateLevel = opens ? count : gateLevel - gateFall;
            gateLevel = (gateLevel < zero) ? zero : gateLevel;
            const auto closing = gateLevel < one;
            if (anyLane(closing)) [[unlikely]]
            {
                if (closing[0] != 0) wet[0] = closingBend(wet[0], gateLevel[0]);
                if (closing[1] != 0) wet[1] = closingBend(wet[1], gateLevel[1]);
            }
            if (mix != 1.0)
                x = (1.0 - mix) * x + wet * mix;
            else
                x = wet;
        },
        kSilencingFrame);

    if (sampleFrames > 0 && sampleFrames % 2 != 0) useSetA = !useSetA;
    // After the swaps the pair for the set the next frame uses is again in front.
    const int nextPositive = useSetA ? kPositiveA : kPositiveB;
    const int nextNegative = useSetA ? kNegativeA : kNegativeB;
    const int laterPositive = useSetA ? kPositiveB : kPositiveA;
    const int laterNegative = useSetA ? kNegativeB : kNegativeA;
    gainStateL[kPositivePower] = positivePower[0];
    gainStateR[kPositivePower] = positivePower[1];
    gainStateL[kNegativePower] = negativePower[0];
    gainStateR[kNegativePower] = negativePower[1];
    gainStateL[nextPositive] = positive[0];
    gainStateR[nextPositive] = positive[1];
    gainStateL[nextNegative] = negative[0];
    gainStateR[nextNegative] = negative[1];
    gainStateL[laterPositive] = positiveNext[0];
    gainStateR[laterPositive] = positiveNext[1];
    gainStateL[laterNegative] = negativeNext[0];
    gainStateR[laterNegative] = negativeNext[1];
    for (int lane = 0; lane < 2; ++lane)
    {
        Channel& c = lane == 0 ? left : right;
        c.wasNonPositive = wasNonPositive[lane] != 0;
        c.halfWaveCount = static_cast<int32>(count[lane]);
        c.gateLevel = gateLevel[lane];
    }
}

template void Shodwael::processSamples<float>(float**, float**, int32);
template void Shodwael::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Shodwael
