/*
 * Sums host frames into slower ticks and rebuilds the host rate by interpolating the last three
 * tick outputs. A tick sends the predelayed input through the early network, while the late
 * network takes the previous tick's early output, low-passed, plus its own feedback. Both carry
 * over between ticks, so the order of reads and writes inside a tick matters.
 */
#include "dFeibrouk.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::dFeibrouk
{
TAVIR_REGISTER_EFFECT(dFeibrouk, kReverbCategory, 338, false,
                      "dFeibrouk is infinite space ambient, or titanic hall.", "2025-05-10",
                      {"Recommended", "Latest"})

namespace
{
// Five stages of five lines, joined by the five-line mix; gives the last stage's reads.
template <class Lines> void fiveStages(Lines& left, Lines& right, double (&zL)[5], double (&zR)[5])
{
    for (std::size_t stage = 0; stage < 5; ++stage)
    {
        // The first stage takes the caller's inputs unmixed. The last stage's reads stay unmixed
        // too, so the caller can sum them for output and mix them for feedback.
        if (stage > 0)
        {
            double mixL[5];
            double mixR[5];
            householderMix(zL, mixL);
            householderMix(zR, mixR);
            std::copy(mixL, mixL + 5, zL);
            std::copy(mixR, mixR + 5, zR);
        }
        for (std::size_t place = 0; place < 5; ++place)
        {
            zL[place] = left.delay(leftCell(5, stage, place), zL[place]);
            zR[place] = right.delay(rightCell(5, stage, place), zR[place]);
        }
    }
}

double sumOfFive(const double (&z)[5])
{
    return z[0] + z[1] + z[2] + z[3] + z[4];
}
} // namespace

template <typename T> void dFeibrouk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overallscale = overallScale(sampleRate);
    Block block{};
    block.regenGain = (1.0 - std::pow(1.0 - static_cast<double>(param[kRegen]), 3.0)) * 0.000321;

    // The tick step glides from the last block's to this one's: a whole divisor of the
    // rate at the top of the control, a continuous step below.
    poarkviarkFrom = poarkviarkTo;
    const double v = static_cast<double>(param[kPoarkviark]);
    double increment = 0.0;
    block.snap = v > 0.9999;
    if (block.snap)
    {
        // With overallscale 2 and v 1, k is 2 and the step 0.5; k is 0 when overallscale is below
        // v, hence the guard.
        const int32 k = truncateToInt(overallscale / v);
        increment = k == 0 ? 1.0 : 1.0 / static_cast<double>(k);
    }
    else
    {
        // At overallscale 1 the power is 1, so the step is v / 2: 0.5 gives 0.25.
        increment =
            (v / overallscale) / (2.0 / std::pow(overallscale, 0.5 - ((overallscale - 1.0) * 0.0375)));
    }
    // A step of at most 1 means one frame never owes two ticks; fmax also turns a NaN into 0.0005.
    poarkviarkTo = std::fmin(std::fmax(increment, 0.0005), 1.0);

    // The floor, reached below about 0.32 on the control, keeps the taps from dividing zero by
    // zero.
    const double w = std::max(0.5, static_cast<double>(param[kFilter]) * 1.5707963267948966);
    block.lowFilter = param[kFilter] < 1.0f;
    const Taps taps(w);
    const float predelaySpan = param[kPredlay] * 15000.0f;
    // Frames times the step gives ticks: 7500 frames at 0.25 make 1875.
    block.predelayTicks = ringLength(static_cast<double>(predelaySpan) * poarkviarkTo, 15000);
    block.filterGain = 0.25 * std::sqrt(w);
    block.levelSum = 0.0;
    block.earlyRF = static_cast<double>(param[kEarlyRF]);
    const double wet = static_cast<double>(param[kDryWet]);
    const double dry = 1.0 - wet;

    processReverbFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR, int32 framesAfter)
        {
            const double inL = sampleL;
            const double inR = sampleR;
            const double t = static_cast<double>(framesAfter) / static_cast<double>(sampleFrames);
            const double step = (poarkviarkTo * (1.0 - t)) + (poarkviarkFrom * t);
            // Constant input 1 at step 0.25 adds 0.5 a frame, about 2 a tick; weighting by the
            // step keeps that level at other rates.
            accumL += (inL + lastInL) * step;
            lastInL = inL;
            accumR += (inR + lastInR) * step;
            lastInR = inR;
            tickPhase += step;
            if (tickPhase > 1.0) tick(block, taps);

            const double h = tickPhase;
            sampleL = ((bezierThree(outOldL, outPrevL, outNewL, h) * 0.125) * wet) + (inL * dry);
            sampleR = ((bezierThree(outOldR, outPrevR, outNewR, h) * 0.125) * wet) + (inR * dry);
        });
}

void dFeibrouk::tick(Block& block, const Taps& taps)
{
    // A reset drops the excess so ticks stay evenly spaced; otherwise 1.2 carries on as 0.2, which
    // keeps the average rate.
    tickPhase = block.snap ? 0.0 : tickPhase - 1.0;
    predelay.delay(block.predelayTicks, accumL, accumR);

    // The last tick's early output, low-passed, feeds the late network.
    earlyLowpass.filter(taps, earlyOutL, earlyOutR);
    earlyOutL *= block.filterGain;
    earlyOutR *= block.filterGain;

    // Less regeneration as the network grows loud; averaged over two ticks below the
    // top of "Filter".
    double g =
        std::max(block.regenGain -
                     ((std::fabs(earlyOutL) + std::fabs(earlyOutR) + (block.levelSum * 0.00001)) * 0.00003),
                 0.0);
    // The floor at 0 stops loudness from flipping the feedback's sign. Half the gain suits the sum
    // of two ticks formed below.
    if (block.lowFilter)
        g *= 0.5;
    else
        std::fill(feedbackPrev, feedbackPrev + 10, 0.0);

    double eL[5];
    double eR[5];
    double zL[5];
    double zR[5];
    for (std::size_t p = 0; p < 5; ++p)
    {
        eL[p] = accumL;
        eR[p] = accumR;
        zL[p] = ((feedback[p] + feedbackPrev[p]) * g) + earlyOutL;
        zR[p] = ((feedback[5 + p] + feedbackPrev[5 + p]) * g) + earlyOutR;
    }
    // Saved after both sets are read and before the new feedback replaces them.
    std::copy(feedback, feedback + 10, feedbackPrev);
    fiveStages(earlyL, earlyR, eL, eR);
    fiveStages(lateL, lateR, zL, zR);

    // Set only after the late inputs were formed, so the late network hears it one tick later.
    earlyOutL = sumOfFive(eL) * 0.0008;
    earlyOutR = sumOfFive(eR) * 0.0008;

    // The first mixed output of each chain crosses to the other chain.
    double mL[5];
    double mR[5];
    householderMix(zL, mL);
    householderMix(zR, mR);
    feedback[0] = mR[0];
    feedback[5] = mL[0];
    for (std::size_t p = 1; p < 5; ++p)
    {
        feedback[p] = mL[p];
        feedback[5 + p] = mR[p];
    }

    const double newL = (sumOfFive(zL) * 0.0008) + (earlyOutL * block.earlyRF);
    const double newR = (sumOfFive(zR) * 0.0008) + (earlyOutR * block.earlyRF);
    outOldL = outPrevL;
    outPrevL = outNewL;
    outNewL = newL;
    outOldR = outPrevR;
    outPrevR = outNewR;
    outNewR = newR;
    accumL = 0.0;
    accumR = 0.0;
    block.levelSum = 0.0;
    // Measured before the gain is applied; the next tick in this block uses it to lower
    // regeneration.
    for (const double f : feedback) block.levelSum += std::fabs(f);
}

template void dFeibrouk::processSamples<float>(float**, float**, int32);
template void dFeibrouk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::dFeibrouk
