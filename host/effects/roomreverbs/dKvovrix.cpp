/*
 * Runs the reverb at a reduced tick rate inside the per-frame loop. processSamples turns the
 * controls into a Block and filter taps once per call, gathers input between ticks and calls tick
 * when the phase passes 1. tick sends the gathered input through the predelay and early network,
 * feeds the low-passed reflections to the tank and pushes the sum into a three-deep history. Each
 * frame reads that history by phase, so tick has to run before the read.
 */
#include "dKvovrix.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::dKvovrix
{
TAVIR_REGISTER_EFFECT(dKvovrix, kReverbCategory, 336, false, "dKvovrix is a recital hall.", "2025-06-21",
                      {"Recommended", "Latest"})

template <typename T> void dKvovrix::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    Block block{};
    // Rises steeply at first and flattens toward the top: Regen 0.5 already gives 0.875 of the
    // full gain.
    block.regenGain = (1.0 - std::pow(1.0 - static_cast<double>(param[kRegen]), 3.0)) * 0.001302083203125;
    const double overallscale = overallScale(sampleRate);
    const double tickStep = wholeDivisorStep(static_cast<double>(param[kPoarkviark]) / overallscale);
    // The floor of 0.5 makes Filter settings below about 0.318 act alike.
    const double w = std::max(static_cast<double>(param[kFilter]) * 1.5707963267948966, 0.5);
    const Taps taps(w);
    block.tankInScale = 0.25 * std::sqrt(w);
    const float predelaySpan = param[kPredlay] * 15000.0f;
    // The delay counts ticks, so the span in frames is scaled by the step: Predlay 0.5 at a step
    // of 0.5 asks for 3750.
    block.predelayTicks = ringLength(static_cast<double>(predelaySpan) * tickStep, 15000);
    block.earlyRF = static_cast<double>(param[kEarlyRF]);
    const double dryWet = static_cast<double>(param[kDryWet]);
    const double dry = 1.0 - dryWet;

    processReverbFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                        [&](double& sampleL, double& sampleR)
                        {
                            const double inL = sampleL;
                            const double inR = sampleR;
                            gatherTickInput(inL, inSumL, lastInL, tickStep);
                            gatherTickInput(inR, inSumR, lastInR, tickStep);
                            tickPhase = tickStep + tickPhase;
                            if (tickPhase > 1.0) tick(block, taps);

                            const double h = tickPhase;
                            const double wL = bezierThree(outOldL, outMidL, outNewL, h) * 0.125;
                            const double wR = bezierThree(outOldR, outMidR, outNewR, h) * 0.125;
                            sampleL = (wL * dryWet) + (dry * inL);
                            sampleR = (wR * dryWet) + (dry * inR);
                        });
}

void dKvovrix::tick(const Block& block, const Taps& taps)
{
    // Restarts from zero instead of keeping the excess: at a step of 1 the phase runs 1, 2, so
    // every second frame ticks.
    tickPhase = 0.0;

    // Predelay.
    double xL = inSumL;
    double xR = inSumR;
    predelay.delay(block.predelayTicks, xL, xR);

    // Early reflections, then their sinc low-pass on the way into the tank.
    double earlyL = 0.0;
    double earlyR = 0.0;
    chains.early(xL, xR, earlyL, earlyR, othersLessSelfMix, 0.125);
    // Copies, so the low-pass leaves earlyL and earlyR unfiltered for the output sum.
    double tankInL = earlyL;
    double tankInR = earlyR;
    reflectionLowpass.filter(taps, tankInL, tankInR);
    tankInL = tankInL * block.tankInScale;
    tankInR = tankInR * block.tankInScale;

    // The two chains and their crossed feedback.
    double sumL = 0.0;
    double sumR = 0.0;
    chains.tank(tankInL, tankInR, block.regenGain, FeedbackSmoothing::Plain, sumL, sumR);

    // Output history; the reflections join before the low-pass.
    outOldL = outMidL;
    outMidL = outNewL;
    outNewL = (sumL * kTankScale) + (earlyL * block.earlyRF);
    outOldR = outMidR;
    outMidR = outNewR;
    outNewR = (sumR * kTankScale) + (earlyR * block.earlyRF);
    inSumL = 0.0;
    inSumR = 0.0;
}

template void dKvovrix::processSamples<float>(float**, float**, int32);
template void dKvovrix::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::dKvovrix
