// The two low-pass sections that several console effects carry.
//
// FilterStage: fifteen doubles, a two-pole two-zero low-pass run in direct form I with
// one coefficient set for both channels and its own history per channel.
// biquadStage: eleven doubles, the same low-pass run in transposed direct form II.
//
// Both clear a channel's history when a non-finite sample has passed through it, so a
// single NaN or infinity in the audio costs that sample, not the rest of the instance's
// life.
#pragma once

#include "host/TavirOmnivarBase.h"

#include <cmath>

namespace taviromnivar
{
inline constexpr double kConsolePi = 3.141592653589793;

// Low-pass coefficients for a corner at `frequency` (a fraction of the sample rate)
// and the given Q, written to c[0] .. c[6]: frequency, Q, a0, a1, a2, b1, b2.
inline void setLowPassCoefficients(double* c, double frequency, double q)
{
    c[0] = frequency;
    c[1] = q;
    const double k = std::tan(frequency * kConsolePi);
    const double norm = 1.0 / ((k / q + 1.0) + k * k);
    c[2] = k * k * norm;
    c[3] = c[2] + c[2];
    c[4] = c[2];
    c[5] = ((k * k - 1.0) * 2.0) * norm;
    c[6] = ((1.0 - k / q) + k * k) * norm;
}

// Entries: 0 frequency, 1 Q, 2..4 a0 a1 a2, 5..6 b1 b2, 7..8 left inputs one and two
// back, 9..10 left outputs one and two back, 11..14 the same for the right channel.
using FilterStage = double[15];

inline void setFilterStage(FilterStage& stage, double frequency, double q)
{
    setLowPassCoefficients(stage, frequency, q);
}

inline double runFilterChannel(FilterStage& stage, int first, double x)
{
    double* h = stage + first;
    double y = (((stage[2] * x + stage[3] * h[0]) + stage[4] * h[1]) - stage[5] * h[2]) - stage[6] * h[3];
    h[1] = h[0];
    h[0] = x;
    h[3] = h[2];
    h[2] = y;
    if (!std::isfinite(y)) h[0] = h[1] = h[2] = h[3] = 0.0;
    return y;
}

inline void runFilterStage(FilterStage& stage, double& left, double& right)
{
    left = runFilterChannel(stage, 7, left);
    right = runFilterChannel(stage, 11, right);
}

// Entries: 0 frequency, 1 Q, 2..4 a0 a1 a2, 5..6 b1 b2, 7..8 left states, 9..10 right states.
struct biquadStage
{
    double v[11] = {};

    void set(double frequency, double q) { setLowPassCoefficients(v, frequency, q); }

    // channel 0 is the left, 1 the right.
    double run(int channel, double x)
    {
        double& s1 = v[7 + 2 * channel];
        double& s2 = v[8 + 2 * channel];
        const double out = v[2] * x + s1;
        s1 = v[3] * x - v[5] * out + s2;
        s2 = v[4] * x - v[6] * out;
        if (!std::isfinite(out)) s1 = s2 = 0.0;
        return out;
    }
};
} // namespace taviromnivar
