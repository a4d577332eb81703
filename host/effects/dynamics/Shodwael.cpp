#include "Shodwael.h"

#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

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

double Shodwael::gateStep(Channel& c, double x, double wet, double threshold, double retrigger)
{
    if (x > 0.0)
    {
        if (c.wasNonPositive) c.halfWaveCount = kHoldOnRise;
        c.wasNonPositive = false;
    }
    else
    {
        c.halfWaveCount += 1;
        c.wasNonPositive = true;
    }
    if (static_cast<double>(c.halfWaveCount) > 220.9) c.halfWaveCount = kLongestHold;

    const double count = static_cast<double>(c.halfWaveCount);
    if (c.gateOpen == 0.0)
    {
        if (std::fabs(x) > threshold && c.gateLevel == 0.0)
            c.gateLevel = count;
        else
            c.gateLevel -= kGateFall;
    }
    else
    {
        if (std::fabs(x) > retrigger && count > c.gateLevel)
            c.gateLevel = count;
        else
            c.gateLevel -= kGateFall;
    }
    if (c.gateLevel < 0.0) c.gateLevel = 0.0;

    const double g = c.gateLevel;
    if (g < 1.0)
    {
        c.gateOpen = g;
        const double r = (1.0 - std::cos(std::fabs(wet))) * (1.0 - g);
        wet = wet > 0.0 ? r + g * wet : g * wet - r;
        if (g == 0.0) wet = 0.0;
    }
    else
    {
        c.gateOpen = 1.0;
    }
    return wet;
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
    Channel gateL = left;
    Channel gateR = right;

    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const StereoPair v = pairOf(sampleL, sampleR) * gainPair;
            const StereoPair upSum = v + one;
            const StereoPair downSum = one - v;
            const StereoPair up = (zero < upSum) ? upSum : zero;
            const StereoPair down = (zero < downSum) ? downSum : zero;
            positivePower = up * up * stepPair + keepPair * positivePower;
            negativePower = down * down * stepPair + keepPair * negativePower;
            const StereoPair upHalf = up * half;
            const StereoPair downHalf = down * half;
            const StereoPair wUp = (upHalf < one) ? upHalf : one;
            const StereoPair wDown = (downHalf < one) ? downHalf : one;
            // Only the average on the side of the excursion moves; its power is the divisor.
            const auto rising = v > zero;
            const StereoPair moving = rising ? positive : negative;
            const StereoPair power = rising ? positivePower : negativePower;
            const StereoPair moved = keepPair * moving + (one / power) * stepPair;
            positive = rising ? moved : positive;
            negative = rising ? negative : moved;
            const StereoPair wet = (wDown * negative + wUp * positive) * v / gainPair;
            std::swap(positive, positiveNext);
            std::swap(negative, negativeNext);
            const double wetL = gateStep(gateL, sampleL, wet[0], gateThreshold, gateRetrigger);
            const double wetR = gateStep(gateR, sampleR, wet[1], gateThreshold, gateRetrigger);
            if (mix != 1.0)
            {
                sampleL = (1.0 - mix) * sampleL + wetL * mix;
                sampleR = (1.0 - mix) * sampleR + wetR * mix;
            }
            else
            {
                sampleL = wetL;
                sampleR = wetR;
            }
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
    left = gateL;
    right = gateR;
}

template void Shodwael::processSamples<float>(float**, float**, int32);
template void Shodwael::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Shodwael
