#include "FyltBT3.h"

#include "host/TavirRegistry.h"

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

// One curve fed with a pair; its control points are scaled block sums.
void curveStep(SummedCurve& c, const CurveTiming& timing, double inL, double inR, double& outL, double& outR)
{
    c.sumL += inL * timing.step;
    c.sumR += inR * timing.step;
    c.phase += timing.step;
    if (c.phase > 1.0)
    {
        const double factor = 0.5 - timing.step * 0.082;
        c.left.shift(factor * c.sumL);
        c.right.shift(factor * c.sumR);
        c.sumL = 0.0;
        c.sumR = 0.0;
        c.phase = 0.0;
    }
    const double t = c.phase * timing.stretch;
    auto value = [t](const CurvePoints& p) {
        return 2.0 * p.middle * (1.0 - t) * t + t * p.newest * t +
               ((1.0 - t) * p.oldest * (1.0 - t) + p.middle);
    };
    outL = value(c.left);
    outR = value(c.right);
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

    processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& L, double& R)
        {
            for (int k = 0; k < 3; ++k)
            {
                double highL = 0.0, highR = 0.0, midL = 0.0, midR = 0.0, lowL = 0.0, lowR = 0.0;
                curveStep(high[k], highTiming, L, R, highL, highR);
                curveStep(mid[k], midTiming, highL, highR, midL, midR);
                curveStep(low[k], lowTiming, midL, midR, lowL, lowR);
                L = (highL - midL) * hMidGain + (L - highL) * highGain + (midL - lowL) * lMidGain +
                    lowL * bassGain;
                R = (highR - midR) * hMidGain + (R - highR) * highGain + (midR - lowR) * lMidGain +
                    lowR * bassGain;
            }
        },
        kSpreadFineFrame);
}

template void FyltBT3::processSamples<float>(float**, float**, int32);
template void FyltBT3::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(FyltBT3, kFilterCategory, 243, true,
                      "FyltBT3 refines the concept into four vivid, unified bands.", "2026-05-09", {"Latest"})
} // namespace taviromnivar::FyltBT3
