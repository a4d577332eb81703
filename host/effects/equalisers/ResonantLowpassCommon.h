// The resonant lowpass the pair shares: a two-state recursive filter whose output is its
// low state minus the sine of half its band state, so the resonance saturates smoothly,
// and the three settings glided across each processing call.
#pragma once

#include "EqualiserFrame.h"

namespace taviromnivar::equalisers
{
struct ResonantState
{
    double low = 0.0;
    double band = 0.0;

    double run(double x, double f, double q, double g)
    {
        low = low + f * band;
        band = band + f * ((q * x - low) - q * band);
        return (low - std::sin(band * 0.5)) * g;
    }
};

// The frequency, damping and gain pairs: each call starts from the last targets.
struct ResonantSettings
{
    double freqFrom = 0.5;
    double freqTo = 0.5;
    double resoFrom = 0.5;
    double resoTo = 0.5;
    double outputFrom = 1.0;
    double outputTo = 1.0;

    void retarget(double cutoff, double resonance, double output, double scale)
    {
        freqFrom = freqTo;
        resoFrom = resoTo;
        outputFrom = outputTo;
        freqTo = std::pow(cutoff, scale + 1.0) * 1.225;
        resoTo = (1.0 - resonance) * (1.0 - resonance);
        if (resoTo < 0.001) resoTo = 0.001;
        outputTo = output / std::sqrt(resoTo);
    }
};

// Where a sample lies in the glide: the last one of a call takes the targets exactly.
inline double glidePosition(int32 framesLeft, int32 sampleFrames)
{
    return static_cast<double>(framesLeft) / static_cast<double>(sampleFrames);
}

inline double glide(double from, double to, double t)
{
    return from * t + to * (1.0 - t);
}
} // namespace taviromnivar::equalisers
