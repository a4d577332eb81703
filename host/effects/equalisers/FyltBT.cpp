#include "FyltBT.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::FyltBT
{
using namespace equalisers;

namespace
{
double blockStep(double r, double floor)
{
    r = std::min(1.0, std::max(floor, r));
    return stepForCount(static_cast<double>(truncateToInt(1.0 / r)));
}

double squaredDouble(double v)
{
    return (2.0 * v) * (2.0 * v);
}
} // namespace

template <typename T> void FyltBT::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double upperX = param[kUpperX];
    const double lowerX = param[kLowerX];
    const double upperStep = blockStep(upperX / scale, 0.01);
    // The lower band's longest block, 10,000 frames, is counted in frames: below 44.1 kHz
    // it lasted longer in seconds, and the curve held through its last three blocks went on
    // sounding after the input (at 22.05 kHz 1.4 s, at -17 dBFS 1.1 s after full-scale
    // noise, where 48 kHz is silent by then). Below 44.1 kHz it spans the time it spans
    // there; from 44.1 kHz up nothing changes.
    const double lowerStep =
        blockStep(lowerX * lowerX * lowerX * lowerX / scale, 0.0001 / std::min(1.0, scale));
    const double trebleGain = squaredDouble(param[kTreble]);
    const double midGain = squaredDouble(param[kMid]);
    const double bassGain = squaredDouble(param[kBass]);

    processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& inL, double& inR)
        {
            upperPhase += upperStep;
            if (upperPhase > 1.0)
            {
                upperL.shift(inL);
                upperR.shift(inR);
                upperPhase = 0.0;
            }
            const double uL = 0.5 * upperL.value(upperPhase);
            const double uR = 0.5 * upperR.value(upperPhase);
            lowerPhase += lowerStep;
            if (lowerPhase > 1.0)
            {
                lowerL.shift(inL);
                lowerR.shift(inR);
                lowerPhase = 0.0;
            }
            const double lL = 0.5 * lowerL.value(lowerPhase);
            const double lR = 0.5 * lowerR.value(lowerPhase);
            inL = midGain * (uL - lL) + bassGain * lL + trebleGain * (inL - uL);
            inR = midGain * (uR - lR) + bassGain * lR + trebleGain * (inR - uR);
        },
        kStandardFrame);
}

template void FyltBT::processSamples<float>(float**, float**, int32);
template void FyltBT::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(FyltBT, kFilterCategory, 261, true,
                      "FyltBT is a strange, alien three-band shelving EQ.", "2025-02-02", {})
} // namespace taviromnivar::FyltBT
