/*
 * Prepares the values a block glides between and works out the settings at a point within it.
 * startBlock runs before any audio: it turns the old ends into starts, then computes new ends from
 * the controls. Held blocks interpolate the stored values, while a moving block redesigns its
 * sections at each frame through designedSectionsAt.
 */
#include "JesoultPledol.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::JesoultPledol
{
void JesoultPledol::startBlock()
{
    for (const int base : kGliding) bandStack[at(base, kStart)] = bandStack[at(base, kEnd)];
    // Read before the new ends overwrite it, as are the centre and resonance figure below.
    const double oldEndA0 = bandStack[at(sectionBase(0), kEnd)];
    fromFrequency = bandStack[kBandFreq];
    fromReso = bandStack[kBandReso];

    const double f = param[kFreq];
    const double levelValue = param[kLevel];
    const double reso = param[kReso];
    double frequency = (std::pow(f, 4.0) * 19980.0 + 20.0) / static_cast<double>(sampleRate);
    if (frequency > kHighestFrequency) frequency = kHighestFrequency;
    bandStack[kBandFreq] = frequency;

    bandStack[kBandDepth] = levelValue;
    double levelEnd = levelValue * 2.0 - 1.0;
    // Level 0.5 gives 0 (no band), 0 gives -1, 0.75 gives 1 and 1 gives 2.
    if (levelEnd > 0.0) levelEnd *= 2.0;
    bandStack[at(kBandLevel, kEnd)] = levelEnd;

    // With Level 0 and Reso 1 all but the square root cancels, so r stays above zero for controls
    // within 0 to 1.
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

    // The first block has no earlier setting, so it starts at its own ends instead of gliding up
    // from zeros.
    if (oldEndA0 == 0.0)
        for (const int base : kGliding) bandStack[at(base, kStart)] = bandStack[at(base, kEnd)];
}

void JesoultPledol::designedSectionsAt(double t, BiquadCoefficients (&sections)[3]) const
{
    const double toFrequency = bandStack[kBandFreq];
    const double toReso = bandStack[kBandReso];
    // From 0.01 to 0.04, t = 0.5 gives 0.02. The ratio needs a start above zero, which
    // processSamples checks.
    const double frequency = t == 0.0 ? toFrequency : toFrequency * std::pow(fromFrequency / toFrequency, t);
    const double r = t == 0.0 ? toReso : fromReso * t + toReso * (1.0 - t);
    const double k = bilinearK(frequency);
    for (int s = 0; s < 3; ++s) sections[s] = bilinearBandpass(k, r * kBandQ[s]);
}

void JesoultPledol::glide(double t)
{
    for (const int base : kGliding)
        bandStack[at(base, kWorking)] =
            bandStack[at(base, kStart)] * t + bandStack[at(base, kEnd)] * (1.0 - t);
}

TAVIR_REGISTER_EFFECT(JesoultPledol, kBiquadsCategory, 52, true,
                      "JesoultPledol is a way of making a parametric EQ out of stacked biquad filters.",
                      "2024-05-10", {"Recommended", "Latest"})
} // namespace taviromnivar::JesoultPledol
