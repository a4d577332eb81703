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
#include "host/effects/shared/BiquadForms.h"

#include <cmath>

namespace taviromnivar
{
// Low-pass coefficients for a corner at `frequency` (a fraction of the sample rate)
// and the given Q, written to c[0] .. c[6]: frequency, Q, a0, a1, a2, b1, b2.
inline void setLowPassCoefficients(double* c, double frequency, double q)
{
    c[0] = frequency;
    c[1] = q;
    bilinearLowpass(bilinearK(frequency), q).storeTo(c + 2);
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
    return directStep<NonFiniteOutput::kRestarts>(stage + 2, stage + first, x);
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
        return transposedStep<NonFiniteOutput::kRestarts>(v + 2, v + 7 + 2 * channel, x);
    }
};
} // namespace taviromnivar
