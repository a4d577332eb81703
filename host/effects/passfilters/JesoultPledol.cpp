#include "JesoultPledol.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::JesoultPledol
{
namespace
{
// Every gliding quantity's base element: the level, then each section's a0, b1, b2.
constexpr int kGliding[10] = {kBandLevel,         sectionBase(0),     sectionBase(0) + 3, sectionBase(0) + 6,
                              sectionBase(1),     sectionBase(1) + 3, sectionBase(1) + 6, sectionBase(2),
                              sectionBase(2) + 3, sectionBase(2) + 6};
} // namespace

void JesoultPledol::startBlock()
{
    for (const int base : kGliding) bandStack[at(base, kStart)] = bandStack[at(base, kEnd)];
    const double oldEndA0 = bandStack[at(sectionBase(0), kEnd)];

    const double f = param[kFreq];
    const double levelValue = param[kLevel];
    const double reso = param[kReso];
    double frequency = (std::pow(f, 4.0) * 19980.0 + 20.0) / static_cast<double>(sampleRate);
    if (frequency > kHighestFrequency) frequency = kHighestFrequency;
    bandStack[kBandFreq] = frequency;

    bandStack[kBandDepth] = levelValue;
    double levelEnd = levelValue * 2.0 - 1.0;
    if (levelEnd > 0.0) levelEnd *= 2.0;
    bandStack[at(kBandLevel, kEnd)] = levelEnd;

    const double r = ((std::sqrt(frequency) + (0.5 * levelValue + 0.5)) - (1.0 - std::pow(1.0 - reso, 2.0))) +
                     0.5 + 0.5 * levelValue;
    bandStack[kBandReso] = r;

    const double k = bilinearK(frequency);
    for (int s = 0; s < 3; ++s)
    {
        const BiquadCoefficients c = bilinearBandpass(k, r * kBandQ[s]);
        bandStack[at(sectionBase(s), kEnd)] = c.a0;
        bandStack[at(sectionBase(s) + 3, kEnd)] = c.b1;
        bandStack[at(sectionBase(s) + 6, kEnd)] = c.b2;
    }

    if (oldEndA0 == 0.0)
        for (const int base : kGliding) bandStack[at(base, kStart)] = bandStack[at(base, kEnd)];
}

void JesoultPledol::glide(double t)
{
    for (const int base : kGliding)
        bandStack[at(base, kWorking)] =
            bandStack[at(base, kStart)] * t + bandStack[at(base, kEnd)] * (1.0 - t);
}

double JesoultPledol::band(double x, int channel)
{
    const double level = bandStack[at(kBandLevel, kWorking)];
    const double depth = bandStack[kBandDepth];
    double y = x * std::fabs(level);
    double g = 0.0;
    for (int s = 0; s < 3; ++s)
    {
        const double a0 = bandStack[at(sectionBase(s), kWorking)];
        const double b1 = bandStack[at(sectionBase(s) + 3, kWorking)];
        const double b2 = bandStack[at(sectionBase(s) + 6, kWorking)];
        double* state = &bandStack[static_cast<std::size_t>(kBandStates + s * 4 + channel * 2)];
        const double u = y;
        g = std::fabs((depth * u + 1.0) * a0);
        if (g > 1.0) g = 1.0;
        y = u * g + state[0];
        state[0] = state[1] - y * b1;
        state[1] = (-g) * u - y * b2;
    }
    if (channel == 1)
    {
        bandStack[kBandLatestRight] = y;
        bandStack[kBandLatestGainRight] = g;
    }
    double contribution = y * level;
    if (level > 1.0) contribution *= level;
    bandStack[static_cast<std::size_t>(kBandOutput + channel)] = contribution;
    return contribution;
}

TAVIR_REGISTER_EFFECT(JesoultPledol, kBiquadsCategory, 52, true,
                      "JesoultPledol is a way of making a parametric EQ out of stacked biquad filters.",
                      "2024-05-10", {"Recommended", "Latest"})
} // namespace taviromnivar::JesoultPledol
