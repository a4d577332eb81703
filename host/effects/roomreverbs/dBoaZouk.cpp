#include "dBoaZouk.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::dBoaZouk
{
TAVIR_REGISTER_EFFECT(dBoaZouk, kReverbCategory, 328, false, "dBoaZouk is a small wooden performing space.",
                      "2025-11-28", {"Recommended", "Latest"})

template <typename T> void dBoaZouk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overallscale = overallScale(sampleRate);
    Block block{};
    // A typed "Regen" above 1 would raise a negative number to the golden ratio and fill
    // the chains with NaN for good; it is held at the full gain instead.
    const double remaining = std::max(0.0, 1.0 - static_cast<double>(param[kRegen]));
    block.regenGain = (1.0 - std::pow(remaining, 1.618033988749894)) * 0.001302083203125;
    const FoldedTicks ticks = foldedTicks(static_cast<double>(param[kPoarkviark]), overallscale);
    block.tickWhole = ticks.whole;
    block.filter = DecimatingSmoother::settingFor(static_cast<double>(param[kFilter]));
    const double earlyRF = static_cast<double>(param[kEarlyRF]);
    block.earlyLevel = earlyRF * earlyRF;
    const double wet = static_cast<double>(param[kDryWet]);
    const double dry = 1.0 - wet;

    // Early lengths from the window; a typed position beyond the range holds the window
    // at its ends.
    const int32 start =
        std::max(0, std::min(kLastWindowStart, truncateToInt(static_cast<double>(param[kPositin]) * 27.0)));
    for (std::size_t ring = 0; ring < 9; ++ring)
    {
        const int32 length = kReflectionLengths[static_cast<std::size_t>(start + kWindowPlaces[ring])];
        chains.earlyL.setLength(ring, length);
        chains.earlyR.setLength(ring, length);
    }

    const double increment = ticks.step;
    processReverbFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                        [&](double& sampleL, double& sampleR)
                        {
                            const double inL = sampleL;
                            const double inR = sampleR;
                            accumL += inL * increment;
                            accumR += inR * increment;
                            tickPhase += increment;
                            if (tickPhase > 1.0)
                            {
                                tickPhase = block.tickWhole ? 0.0 : tickPhase - 1.0;
                                tick(block);
                            }

                            const double h = ticks.interp * tickPhase;
                            wetL = ((bezierThree(outOldL, outPrevL, outNewL, h) * -0.25) * increment) +
                                   ((1.0 - increment) * wetL);
                            wetR = ((bezierThree(outOldR, outPrevR, outNewR, h) * -0.25) * increment) +
                                   ((1.0 - increment) * wetR);
                            sampleL = (wetL * wet) + (inL * dry);
                            sampleR = (wetR * wet) + (inR * dry);
                        });
}

void dBoaZouk::tick(const Block& block)
{
    // Early network; its output is the last stage mixed once more, first place.
    double readL[3];
    double readR[3];
    chains.earlyReads(accumL, accumR, readL, readR, threeLineMix);
    const double earlyL = -0.0625 * (readL[0] - (2.0 * (readL[1] + readL[2])));
    const double earlyR = -0.0625 * (readR[0] - (2.0 * (readR[1] + readR[2])));

    // The chains on the input less the reflections; the first element of each crossed
    // feedback is the chain's output.
    double sumL = 0.0;
    double sumR = 0.0;
    chains.tank(accumL - earlyL, accumR - earlyR, block.regenGain, FeedbackSmoothing::None, sumL, sumR);
    const double lateL = chains.feedbackR[0];
    const double lateR = chains.feedbackL[0];

    // The filter stage: resampled at its own rate, counted in ticks, and low-passed.
    const DecimatingSmoother::Setting& f = block.filter;
    filterPhase += f.step;
    filterAccumL += (lateL * kTankScale) * f.step;
    filterAccumR += (lateR * kTankScale) * f.step;
    if (filterPhase > 1.0)
    {
        filterPhase = f.whole ? 0.0 : filterPhase - 1.0;
        filterOldL = filterPrevL;
        filterPrevL = filterNewL;
        filterNewL = filterAccumL;
        filterAccumL = 0.0;
        filterOldR = filterPrevR;
        filterPrevR = filterNewR;
        filterNewR = filterAccumR;
        filterAccumR = 0.0;
    }
    const double hf = f.interp * filterPhase;
    filterOutL = ((bezierThree(filterOldL, filterPrevL, filterNewL, hf) * 0.125) * f.step) +
                 ((1.0 - f.step) * filterOutL);
    filterOutR = ((bezierThree(filterOldR, filterPrevR, filterNewR, hf) * 0.125) * f.step) +
                 ((1.0 - f.step) * filterOutR);

    outOldL = outPrevL;
    outPrevL = outNewL;
    outNewL = (earlyL * block.earlyLevel) + filterOutL;
    outOldR = outPrevR;
    outPrevR = outNewR;
    outNewR = (earlyR * block.earlyLevel) + filterOutR;
    accumL = 0.0;
    accumR = 0.0;
}

template void dBoaZouk::processSamples<float>(float**, float**, int32);
template void dBoaZouk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::dBoaZouk
