#include "SkifliaskJoal.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/DelayRing.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::SkifliaskJoal
{
TAVIR_REGISTER_EFFECT(SkifliaskJoal, reverbs2::kReverbCategory, 343, false,
                      "SkifliaskJoal is a swiss army knife reverb with soft undersampling.", "2024-06-23",
                      {"Basic", "Recommended", "Latest"})

namespace
{
using Grid = reverbs2::SelectableGrid;

// old, mid and new tick results at phase D (F = 1 − D), one eighth of the curve's sum.
double interpolate(double old, double mid, double newest, double d)
{
    const double f = 1.0 - d;
    const double y = (((f * old) + (d * mid)) * f + mid + ((f * mid) + (d * newest)) * d) * 0.125;
    return std::clamp(y, -1.0, 1.0);
}
} // namespace

template <typename T> void SkifliaskJoal::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    grid.select(reverbs2::gridRowOf(param[kSelect]));
    const double feedScale = (1.0 - std::pow(1.0 - static_cast<double>(param[kRegen]), 2)) * 0.0625;

    // The clock step is the reciprocal of a whole number of frames, 1 down to 1/2000.
    double w = static_cast<double>(param[kPoarkViark]) / overallScale(sampleRate);
    w = std::clamp(w, 0.0005, 1.0);
    if (!(w == w)) w = 1.0;
    w = 1.0 / truncateToInt(1.0 / w);

    // At most the pre-delay's 15000 ticks, whatever value is stored.
    const int32 preLen =
        truncateToInt(static_cast<double>(static_cast<float>(unitRange(param[kPredlay])) * 15000.0f) * w);

    const double v = 2.0 * static_cast<double>(param[kWetness]);
    const double wet = v <= 1.0 ? std::max(v * v, 0.0) : 1.0;
    const double dry = std::clamp(2.0 - v, 0.0, 1.0);

    T* in1 = inputs[0];
    T* in2 = inputs[1];
    T* out1 = outputs[0];
    T* out2 = outputs[1];
    for (int32 frame = 0; frame < sampleFrames; ++frame)
    {
        const double inL = guardDenormal(static_cast<double>(in1[frame]), ditherSeedL);
        const double inR = guardDenormal(static_cast<double>(in2[frame]), ditherSeedR);

        const double feedL = reverbs2::networkInput(inL);
        const double feedR = reverbs2::networkInput(inR);
        accumL += (feedL + lastInL) * w;
        lastInL = feedL;
        accumR += (feedR + lastInR) * w;
        lastInR = feedR;

        clockPhase += w;
        if (clockPhase > 1.0)
        {
            clockPhase = 0.0;
            preDelayL[writePosPre] = accumL;
            preDelayR[writePosPre] = accumR;
            advanceRingPosition(writePosPre, preLen);
            const double pL = preDelayL[writePosPre];
            const double pR = preDelayR[writePosPre];

            const double sumL = grid.tick(Grid::kLeft, pL + prevPreL, feedScale);
            prevPreL = pL;
            const double sumR = grid.tick(Grid::kRight, pR + prevPreR, feedScale);
            prevPreR = pR;
            accumL = 0.0;
            accumR = 0.0;

            outOldL = outMidL;
            outMidL = outNewL;
            outNewL = sumL * 0.03125;
            outOldR = outMidR;
            outMidR = outNewR;
            outNewR = sumR * 0.03125;
        }

        const double yL = interpolate(outOldL, outMidL, outNewL, clockPhase);
        const double yR = interpolate(outOldR, outMidR, outNewR, clockPhase);
        const double resultL = (inL * dry) + (yL * wet);
        const double resultR = (inR * dry) + (yR * wet);

        advanceSeeds(ditherSeedL, ditherSeedR);
        out1[frame] = finishSample<T>(resultL, ditherSeedL);
        out2[frame] = finishSample<T>(resultR, ditherSeedR);
    }
}

template void SkifliaskJoal::processSamples<float>(float**, float**, int32);
template void SkifliaskJoal::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::SkifliaskJoal
