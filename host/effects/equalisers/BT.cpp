/*
 * Takes each stereo frame through a highpass, the three-band section, a lowpass and the output
 * gain, in that order. Controls become coefficients and on/off decisions once per block, while
 * filter memories live in the object and carry on across blocks. The two chain helpers serve one
 * channel at a time and take k, the slot of the alternating stages that belongs to the current
 * frame. A highpass or lowpass that is switched off leaves its memories as they were.
 */
#include "BT.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::BT
{
using namespace equalisers;

namespace
{
// Four alternating highpass stages and two plain ones.
double hipassChain(double x, double (&stages)[4][2], double (&tail)[2], int k, double coef)
{
    for (auto& stage : stages) x = onePoleHighpass(stage[k], x, coef);
    x = onePoleHighpass(tail[0], x, coef);
    return onePoleHighpass(tail[1], x, coef);
}

// Five alternating lowpass stages, a sixth with its own state and a seventh pole that
// blends the sixth's output with its input.
double lowpassChain(double x, double (&stages)[5][2], double& tail, int k, double coef)
{
    for (auto& stage : stages) x = onePoleToward(stage[k], x, coef);
    // The result is dropped because the next line reads the updated tail; that final blend keeps
    // no memory of its own.
    onePoleToward(tail, x, coef);
    return tail * (1.0 - coef) + x * coef;
}
} // namespace

template <typename T> void BT::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    ThreeBandSettings bands;
    const bool sectionActive = setThreeBandGains(bands, param[kTreble], param[kMid], param[kBass]);
    const double lowpassKhz = khzShown(param[kLowpass]);
    // Reaches 1 near 15.96 kHz (0.3 / 0.0188) and is held there; 10 kHz gives 0.888.
    const double lowpassCoef = std::min(1.0, lowpassKhz * 0.0188 + 0.7);
    const bool lowpassRuns = lowpassKhz < 15.99;
    bands.trebleCoef = khzShown(param[kTrebFrq]) * 1000.0 / sampleRate;
    bands.bassCoef = hzShown(param[kBassFrq]) * 10.0 / sampleRate;
    const double hipassHz = hzShown(param[kHipass]);
    const double hipassCoef = hipassHz / sampleRate;
    const bool hipassRuns = hipassHz > 30.01;
    const double outLevel = std::pow(10.0, outDbShown(param[kOutGain]) / 20.0);

    processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& inL, double& inR)
        {
            alternate = !alternate;
            const int k = alternate ? 0 : 1;
            // Taken before the highpass and on every frame, even with the section inactive, so
            // prevL is the raw input one frame back.
            const double prevL = lastSampleL;
            lastSampleL = inL;
            const double prevR = lastSampleR;
            lastSampleR = inR;
            eqPhase += 1;
            // Cycles 1, 2, 3, 1: the initial 0 becomes 1 on the first frame, and 4 wraps to 1.
            if (eqPhase < 1 || eqPhase > 3) eqPhase = 1;
            if (hipassRuns)
            {
                inL = hipassChain(inL, hipassL, hipassTailL, k, hipassCoef);
                inR = hipassChain(inR, hipassR, hipassTailR, k, hipassCoef);
            }
            if (sectionActive)
                threeBandSection(bandsL, bandsR, inL, inR, prevL, prevR, eqPhase, alternate, bands);
            if (lowpassRuns)
            {
                inL = lowpassChain(inL, lowpassL, lowpassTailL, k, lowpassCoef);
                inR = lowpassChain(inR, lowpassR, lowpassTailR, k, lowpassCoef);
            }
            if (outLevel != 1.0)
            {
                inL *= outLevel;
                inR *= outLevel;
            }
        },
        kStandardFrame);
}

template void BT::processSamples<float>(float**, float**, int32);
template void BT::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(BT, kFilterCategory, 284, true, "BT is just the EQ parts of RKiafolt.", "2022-11-21",
                      {"Latest"})
} // namespace taviromnivar::BT
