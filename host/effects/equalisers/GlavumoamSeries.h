// The three two-band tone controls share their filters; each supplies its own gain laws.
#pragma once

#include "EqualiserFrame.h"

namespace taviromnivar::equalisers
{
// Treble and bass gains and corners of the decibel laws (the first two tone controls):
// the treble corner rises with its boost, the bass corner falls as its boost rises.
inline ToneSetting decibelToneSetting(double trebleDb, double bassDb, double sampleRate)
{
    ToneSetting s;
    s.trebleGain = std::pow(10.0, trebleDb / 20.0);
    s.trebleFreq = std::min(0.45, s.trebleGain * 4410.0 / sampleRate);
    s.trebleQ = 0.4;
    s.bassGain = std::pow(10.0, bassDb / 20.0);
    s.bassFreq = std::min(0.45, std::pow(10.0, -bassDb / 20.0) * 8820.0 / sampleRate);
    s.bassQ = 0.2;
    return s;
}
} // namespace taviromnivar::equalisers
