#include "dReibykres4.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::dReibykres4
{
TAVIR_REGISTER_EFFECT(dReibykres4, kReverbCategory, 335, false,
                      "dReibykres4 is the Cathedral sound expressed as distant space.", "2025-07-19", {})

namespace
{
// The share per tick by which the tank's input lets go of its mean: a corner near 5 Hz
// at the fastest ticks (one every two samples at 44.1 and 48 kHz), far below a hertz at
// slow ones, so only what stands still is taken.
constexpr double kTankInMeanShare = 0.0013;

// A low-pass stage whose coefficient follows its own input.
double followingStage(double x, double filterCoef, double& s0, double& s1)
{
    const double c = std::min(1.0, std::fabs((x + 1.0) * filterCoef));
    return twoPoleLowpass(x, c, s0, s1);
}
} // namespace

template <typename T> void dReibykres4::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double regenGain =
        (1.0 - std::pow(1.0 - static_cast<double>(param[kRegen]), 3.0)) * 0.001302083203125;
    const double overallscale = overallScale(sampleRate);
    const double tickStep = wholeDivisorStep(static_cast<double>(param[kPoarkviark]) / overallscale);
    const double filterCoef = std::pow(static_cast<double>(param[kFilter]), 3.0) + 0.025;
    const float predelaySpan = param[kPredlay] * 15000.0f;
    const int32 predelayTicks = ringLength(static_cast<double>(predelaySpan) * tickStep, 15000);
    const double earlyRF = static_cast<double>(param[kEarlyRF]);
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
                            if (tickPhase > 1.0) tick(regenGain, filterCoef, predelayTicks, earlyRF);

                            const double t = tickPhase;
                            const double wL = bezierThree(outOldL, outMidL, outNewL, t) * -0.125;
                            const double wR = bezierThree(outOldR, outMidR, outNewR, t) * -0.125;
                            sampleL = (wL * dryWet) + (dry * inL);
                            sampleR = (wR * dryWet) + (dry * inR);
                        });
}

void dReibykres4::tick(double regenGain, double filterCoef, int32 predelayTicks, double earlyRF)
{
    tickPhase = 0.0;

    // Predelay.
    double xL = inSumL;
    double xR = inSumR;
    predelay.delay(predelayTicks, xL, xR);

    // Early reflections, then their low-pass pair (off at the top of its range).
    double earlyL = 0.0;
    double earlyR = 0.0;
    chains.early(xL, xR, earlyL, earlyR);
    double tankInL = earlyL;
    double tankInR = earlyR;
    if (filterCoef < 1.0)
    {
        double* s = reflectionLowpass;
        tankInL = followingStage(followingStage(earlyL, filterCoef, s[0], s[1]), filterCoef, s[4], s[5]);
        tankInR = followingStage(followingStage(earlyR, filterCoef, s[2], s[3]), filterCoef, s[6], s[7]);
        // The pair's cut follows x + 1, so it passes more of the rising half of a loud
        // signal than of the falling one and hands the tank a mean, which the tank, whose
        // circuit keeps 83 % of it at the default Regen, piled up and left as an offset
        // that faded only with the tail (0.26 two seconds after full-scale noise at the
        // defaults). The tank takes in what moves about that mean.
        tankInMeanL += kTankInMeanShare * (tankInL - tankInMeanL);
        tankInMeanR += kTankInMeanShare * (tankInR - tankInMeanR);
        tankInL -= tankInMeanL;
        tankInR -= tankInMeanR;
    }

    // The two chains and their crossed feedback.
    double sumL = 0.0;
    double sumR = 0.0;
    chains.tank(tankInL, tankInR, regenGain, FeedbackSmoothing::Plain, sumL, sumR);

    // Output history; the reflections join before the low-pass.
    outOldL = outMidL;
    outMidL = outNewL;
    outNewL = (sumL * kTankScale) + (earlyL * earlyRF);
    outOldR = outMidR;
    outMidR = outNewR;
    outNewR = (sumR * kTankScale) + (earlyR * earlyRF);
    inSumL = 0.0;
    inSumR = 0.0;
}

template void dReibykres4::processSamples<float>(float**, float**, int32);
template void dReibykres4::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::dReibykres4
