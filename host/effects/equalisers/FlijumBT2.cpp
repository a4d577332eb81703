#include "FlijumBT2.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

namespace taviromnivar::FlijumBT2
{
using namespace equalisers;

void CrossoverGroup::place(double position, double spacing, double sampleRate)
{
    const double hz = std::pow(position, 3.0) * 20000.0;
    double f = hz / sampleRate;
    f = std::min(0.4999, f);
    f = std::max(0.00025, f);
    // The one-pole follows the unlimited crossover; c stays at least 1, so the pole is real.
    pole = onePoleOfFraction(hz / sampleRate);
    for (int s = 0; s < 3; ++s) section[s].set(f, spacing * kSectionQ[s]);
}

namespace
{
double spacingFactor(double r)
{
    return std::max(0.125, std::min(4.0, r));
}
} // namespace

template <typename T> void FlijumBT2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double gH = cubicGain(param[kHigh]);
    const double gHM = cubicGain(param[kHMid]);
    const double gLM = cubicGain(param[kLMid]);
    const double gB = cubicGain(param[kBass]);
    const double h = static_cast<double>(param[kHighF]) - 0.5;
    const double hm = static_cast<double>(param[kHMidF]) - 0.5;
    const double lm = static_cast<double>(param[kLMidF]) - 0.5;
    const double b = static_cast<double>(param[kBassF]) - 0.5;
    const double xHigh = (3.0 * h + hm) * 0.125 + 0.75;
    const double xLow = (3.0 * b + lm) * 0.125 + 0.25;
    const double xMid = (xLow * 0.5 + xHigh * 0.5) + (lm + hm) * 0.125;
    highGroup.place(xHigh, spacingFactor(hm - h + 1.0), sampleRate);
    midGroup.place(xMid, spacingFactor(lm - hm + 1.0), sampleRate);
    lowGroup.place(xLow, spacingFactor(b - lm + 1.0), sampleRate);

    auto recombine = [&](double v, double a, double m, double c)
    { return (((m - c) * gLM + c * gB) + (a - m) * gHM) + (v - a) * gH; };
    auto onePole = [](CrossoverGroup& g, int ch, double x)
    { return onePoleKeeping(g.poleState[ch], x, g.pole); };
    auto channel = [&](double v, int ch)
    {
        for (int s = 0; s < 3; ++s)
        {
            const double a = highGroup.section[s].run(v, highGroup.sectionState[s][ch]);
            const double m = midGroup.section[s].run(a, midGroup.sectionState[s][ch]);
            const double c = lowGroup.section[s].run(m, lowGroup.sectionState[s][ch]);
            v = recombine(v, a, m, c);
        }
        const double a = onePole(highGroup, ch, v);
        const double m = onePole(midGroup, ch, a);
        const double c = onePole(lowGroup, ch, m);
        return recombine(v, a, m, c);
    };

    processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& xL, double& xR)
        {
            xL = channel(xL, 0);
            xR = channel(xR, 1);
        },
        kStandardFrame);
}

template void FlijumBT2::processSamples<float>(float**, float**, int32);
template void FlijumBT2::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(FlijumBT2, kFilterCategory, 250, true,
                      "FlijumBT2 is a wildly intuitive vibe EQ with clarity and intensity.", "2025-08-23",
                      {"Basic", "Recommended"})
} // namespace taviromnivar::FlijumBT2
