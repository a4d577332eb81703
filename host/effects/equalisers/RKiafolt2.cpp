#include "RKiafolt2.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/StoppedMemory.h"
#include "host/effects/shared/TransposedStateCarry.h"

namespace taviromnivar::RKiafolt2
{
using namespace equalisers;

namespace
{
// The releases of the filter stage's memories while their coefficient is 0.
struct CapReleases
{
    StoppedMemoryRelease high;
    StoppedMemoryRelease low;
};

// Three poles in cascade, each a highpass followed by a lowpass; the second pole
// alternates between two state slots, the third cycles through three. A coefficient
// moved to 0 would stop the slots apart, and the cycle would repeat what they hold as a
// tone for ever: those memories let go instead.
double capStage(double x, double (&high)[6], double (&low)[6], int32 phase, double hiCoef, double lowCoef,
                const CapReleases& releases)
{
    const int32 poles[3] = {0, 1 + phase % 2, 3 + phase % 3};
    for (int32 i : poles)
    {
        stepOrRelease(high[i], x, hiCoef, releases.high);
        x = (x - high[i]) * lowCoef + low[i] * (1.0 - lowCoef);
        if (releases.low.releases()) releases.low.apply(x);
        low[i] = x;
    }
    return x;
}

// One sample through the compressor: its mean squares and gains follow what it hears (the
// sample itself, or the strip's input while the filter stage shuts the sound out), and its
// gains scale the sample.
double compress(double x, double heard, HalfCompressor& c, int e, double factor, double divisor, double k)
{
    const double w = heard * factor;
    const double m = c.compPrev * 0.3819660112501051 + w * 0.6180339887498949;
    c.compPrev = w;
    const double p = std::max(0.0, m + 1.0);
    const double pHalf = std::min(1.0, p * 0.5);
    c.targetPos = p * p * k + c.targetPos * (1.0 - k);
    const double n = std::max(0.0, 1.0 - m);
    const double nHalf = std::min(1.0, n * 0.5);
    c.targetNeg = n * n * k + c.targetNeg * (1.0 - k);
    HalfCompressor::Pair& pair = c.controlPair[e];
    if (w > 0.0)
    {
        const double inv = 1.0 / c.targetPos;
        pair.pos = pair.pos * (1.0 - k) + inv * inv * k;
    }
    else
    {
        const double inv = 1.0 / c.targetNeg;
        pair.neg = pair.neg * (1.0 - k) + inv * inv * k;
    }
    const double boosted = x * factor;
    return boosted * (nHalf * pair.neg + pHalf * pair.pos) / divisor;
}

} // namespace

template <typename T> void RKiafolt2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    ThreeBandSettings bands;
    const bool sectionActive = setThreeBandGains(bands, param[kTreble], param[kMid], param[kBass]);
    bands.trebleCoef = khzShown(param[kTrebFrq]) * 1000.0 / sampleRate;
    bands.bassCoef = hzShown(param[kBassFrq]) * 10.0 / sampleRate;

    const double lowCap = param[kLowCap];
    const double hiCap = param[kHiCap];
    const double lowCapCoef = lowCap * lowCap;
    const double hiCapCoef = hiCap * hiCap;
    const bool capRuns = lowCapCoef < 1.0 || hiCapCoef > 0.0;
    // A new highpass coefficient carries what the highpass memories hold to stand as much
    // under it, in units of their spread under white noise, sqrt(c / (2 - c)): at HiCap 1
    // they follow the input exactly, and turned down to 0 they gave their last input back
    // as a step (fading with the stopped memories' 5 ms) that the compressor and the
    // section took as a burst, 16 dB above either end held.
    if (hiCapCoef != capHighCoefBefore && capHighCoefBefore > 0.0)
    {
        const double carried = onePoleSpreadRatio(OnePoleDistances::ofCoefficient(capHighCoefBefore),
                                                  OnePoleDistances::ofCoefficient(hiCapCoef));
        for (int i = 0; i < 6; ++i)
        {
            capHighL[i] *= carried;
            capHighR[i] *= carried;
        }
    }
    capHighCoefBefore = hiCapCoef;
    // HiCap 1 and LowCap 0 shut the sound out. A compressor hearing nothing would let its
    // gains rise to their top, and full compression, which holds full-scale noise 55 dB and
    // more down, would let the sound coming back through at full scale for some 90 ms (far
    // longer at a low CompSpd): while the stage shuts, it listens to the strip's input
    // instead, and the sound comes back under the gains it holds it with.
    const bool capShuts = hiCapCoef == 1.0 || lowCapCoef == 0.0;
    const CapReleases capReleases{StoppedMemoryRelease::forCoefficient(hiCapCoef, sampleRate),
                                  StoppedMemoryRelease::forCoefficient(lowCapCoef, sampleRate)};

    const double compres = param[kCompres];
    const double compSpd = param[kCompSpd];
    const double compFactor = compres * compres * compres * compres * 35.0 + 1.0;
    const double compDivisor = (compFactor - 1.0) / 1.2 + 1.0;
    const double compRate = (compSpd * compSpd * 0.008 + 0.0004) / overallScale(sampleRate);
    const bool compRuns = compFactor > 1.0;

    const double outputLevel = static_cast<double>(param[kOutput]) * 3.0;
    const double excess = std::max(0.0, outputLevel - 1.0);
    const double saturateBlend = std::min(1.0, excess);
    const double sineBlend = std::max(0.0, excess - 1.0);
    const bool outputRuns = outputLevel != 1.0;
    const bool saturates = drivenAt(saturateBlend) || sineBlend > 0.0;

    processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& xL, double& xR)
        {
            const double inL = xL;
            const double inR = xR;
            if (capRuns)
            {
                capPhase += 1;
                if (capPhase > 5) capPhase = 0;
                xL = capStage(xL, capHighL, capLowL, capPhase, hiCapCoef, lowCapCoef, capReleases);
                xR = capStage(xR, capHighR, capLowR, capPhase, hiCapCoef, lowCapCoef, capReleases);
            }
            if (compRuns)
            {
                alternate = !alternate;
                const int e = alternate ? 0 : 1;
                xL = compress(xL, capShuts ? inL : xL, compL, e, compFactor, compDivisor, compRate);
                xR = compress(xR, capShuts ? inR : xR, compR, e, compFactor, compDivisor, compRate);
            }
            if (sectionActive)
            {
                const double prevL = lastSampleL;
                lastSampleL = xL;
                const double prevR = lastSampleR;
                lastSampleR = xR;
                eqPhase += 1;
                if (eqPhase < 1 || eqPhase > 3) eqPhase = 1;
                threeBandSection(bandsL, bandsR, xL, xR, prevL, prevR, eqPhase, alternate, bands);
            }
            if (outputRuns)
            {
                xL = outputStage(xL, outputLevel, saturateBlend, sineBlend, saturates);
                xR = outputStage(xR, outputLevel, saturateBlend, sineBlend, saturates);
            }
        },
        kStandardFrame);
}

template void RKiafolt2::processSamples<float>(float**, float**, int32);
template void RKiafolt2::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(RKiafolt2, kFilterCategory, 271, true,
                      "RKiafolt2 refines and optimizes RKiafolt, by request!", "2023-03-11", {"Latest"})
} // namespace taviromnivar::RKiafolt2
