// The three two-band tone controls share their filters; each supplies its own gain laws.
#pragma once

#include "EqualiserFrame.h"

namespace taviromnivar::equalisers
{
// Treble and bass gains and corners of the decibel laws (the first two tone controls):
// the treble corner rises with its boost, the bass corner falls as its boost rises.
inline void decibelToneSettings(ToneFilters& filters, double trebleDb, double bassDb, double sampleRate,
                                double& trebleGain, double& bassGain)
{
    trebleGain = std::pow(10.0, trebleDb / 20.0);
    const double trebleFreq = std::min(0.45, trebleGain * 4410.0 / sampleRate);
    bassGain = std::pow(10.0, bassDb / 20.0);
    const double bassFreq = std::min(0.45, std::pow(10.0, -bassDb / 20.0) * 8820.0 / sampleRate);
    filters.retune(trebleFreq, 0.4, bassFreq, 0.2);
}
} // namespace taviromnivar::equalisers
