#include "dReibykres5.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::dReibykres5
{
TAVIR_REGISTER_EFFECT(dReibykres5, reverb::kReverbCategory, 331, false,
                      "dReibykres5 lets you place yourself anywhere you like in the space.", "2025-08-09",
                      {"Recommended", "Latest"})

namespace
{
// A control folded at its middle: 2v up to 1, then back down.
double folded(double v)
{
    const double d = v + v;
    return d <= 1.0 ? d : 1.0 - (d - 1.0);
}

double continuousInterp(double step)
{
    return 1.0 - std::pow(step * 0.5, 1.0 / (step * 0.5));
}
} // namespace

template <typename T> void dReibykres5::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    Block block{};
    block.regenGain = (1.0 - std::pow(1.0 - static_cast<double>(param[kRegen]), 3.0)) * 0.001302083203125;
    const double overallscale = overallScale(sampleRate);

    // Tick step: a whole-number divisor up to the middle, continuous above it.
    const double poarkviark = static_cast<double>(param[kPoarkviark]);
    const double s = std::min(std::max(folded(poarkviark) / overallscale, 0.0005), 1.0);
    block.tickWhole = poarkviark + poarkviark <= 1.0;
    double tickStep = 0.0;
    double tickInterp = 0.0;
    if (block.tickWhole)
    {
        const double n = static_cast<double>(std::max(1, truncateToInt(1.0 / s)));
        tickStep = 1.0 / n;
        tickInterp = 1.0 - ((n / (n + 1.0)) * tickStep);
    }
    else
    {
        tickStep = s / (2.0 / std::pow(overallscale, 0.5 - ((overallscale - 1.0) * 0.0375)));
        tickInterp = continuousInterp(tickStep);
    }

    // Smoother step, counted in ticks.
    const double filter = static_cast<double>(param[kFilter]);
    block.filterStep = std::min(std::max(folded(filter), 0.0005), 1.0);
    block.filterWhole = filter + filter <= 1.0;
    if (block.filterWhole)
    {
        const double m = static_cast<double>(std::max(1, truncateToInt(1.0 / block.filterStep)));
        block.filterStep = 1.0 / m;
        block.filterInterp = 1.0 - ((m / (m + 1.0)) * block.filterStep);
    }
    else
    {
        block.filterInterp = continuousInterp(block.filterStep);
    }

    // Early lengths from the window; a typed position beyond the range holds the window
    // at its ends.
    const int32 w =
        std::max(0, std::min(kLastWindowStart, truncateToInt(static_cast<double>(param[kPositin]) * 27.0)));
    for (std::size_t ring = 0; ring < 9; ++ring)
    {
        const int32 length = kReflectionLengths[static_cast<std::size_t>(w + kWindowPlaces[ring])];
        chains.earlyL.setLength(ring, length);
        chains.earlyR.setLength(ring, length);
    }
    block.earlyRF = static_cast<double>(param[kEarlyRF]);
    const double dryWet = static_cast<double>(param[kDryWet]);
    const double dry = 1.0 - dryWet;

    reverb::processFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                          [&](double& sampleL, double& sampleR)
                          {
                              const double inL = sampleL;
                              const double inR = sampleR;
                              inSumL = ((platereverb::networkInput(inL) + lastInL) * tickStep) + inSumL;
                              lastInL = platereverb::networkInput(inL);
                              inSumR = ((platereverb::networkInput(inR) + lastInR) * tickStep) + inSumR;
                              lastInR = platereverb::networkInput(inR);
                              tickPhase = tickStep + tickPhase;
                              if (tickPhase > 1.0) tick(block);

                              const double t = tickInterp * tickPhase;
                              const double wL =
                                  platereverb::bezierThree(outOldL, outMidL, outNewL, t) * -0.0625;
                              const double wR =
                                  platereverb::bezierThree(outOldR, outMidR, outNewR, t) * -0.0625;
                              sampleL = ((wL + lastOutL) * dryWet) + (dry * inL);
                              sampleR = ((wR + lastOutR) * dryWet) + (dry * inR);
                              lastOutL = wL;
                              lastOutR = wR;
                          });
}

void dReibykres5::tick(const Block& block)
{
    tickPhase = block.tickWhole ? 0.0 : tickPhase - 1.0;

    // The reverb input: this tick's accumulation with the previous one's.
    const double xL = (inSumL + lastInSumL) * 0.5;
    lastInSumL = inSumL;
    const double xR = (inSumR + lastInSumR) * 0.5;
    lastInSumR = inSumR;

    double earlyL = 0.0;
    double earlyR = 0.0;
    chains.early(xL, xR, earlyL, earlyR);

    // The smoother: accumulates the reflections and takes a new value at its own rate.
    filterPhase = block.filterStep + filterPhase;
    filterSumL = ((earlyL + lastEarlyL) * block.filterStep) + filterSumL;
    filterSumR = ((earlyR + lastEarlyR) * block.filterStep) + filterSumR;
    lastEarlyL = earlyL;
    lastEarlyR = earlyR;
    if (filterPhase > 1.0)
    {
        filterPhase = block.filterWhole ? 0.0 : filterPhase - 1.0;
        filterOldL = filterMidL;
        filterMidL = filterNewL;
        filterNewL = (filterSumL + lastFilterSumL) * 0.5;
        lastFilterSumL = filterSumL;
        filterSumL = 0.0;
        filterOldR = filterMidR;
        filterMidR = filterNewR;
        filterNewR = (filterSumR + lastFilterSumR) * 0.5;
        lastFilterSumR = filterSumR;
        filterSumR = 0.0;
    }
    const double k = filterPhase * block.filterInterp;
    const double fL = platereverb::bezierThree(filterOldL, filterMidL, filterNewL, k) * 0.0625;
    const double fR = platereverb::bezierThree(filterOldR, filterMidR, filterNewR, k) * 0.0625;
    const double tankInL = fL + lastFilteredL;
    const double tankInR = fR + lastFilteredR;
    lastFilteredL = fL;
    lastFilteredR = fR;

    double sumL = 0.0;
    double sumR = 0.0;
    chains.tank(tankInL, tankInR, block.regenGain, platereverb::FeedbackSmoothing::Magnitude, sumL, sumR);

    // Output history; the reflections join as they leave the early network.
    outOldL = outMidL;
    outMidL = outNewL;
    outNewL = (sumL * platereverb::kTankScale) + (earlyL * block.earlyRF);
    outOldR = outMidR;
    outMidR = outNewR;
    outNewR = (sumR * platereverb::kTankScale) + (earlyR * block.earlyRF);
    inSumL = 0.0;
    inSumR = 0.0;
}

template void dReibykres5::processSamples<float>(float**, float**, int32);
template void dReibykres5::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::dReibykres5
