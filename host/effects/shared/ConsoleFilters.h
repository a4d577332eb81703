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
#include "host/StereoPair.h"
#include "host/effects/shared/BiquadForms.h"

#include <cmath>
#include <limits>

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

// A FilterStage with both channels' histories side by side, one in each lane of a register
// pair, held there for a block: each lane steps as runFilterChannel steps its channel,
// the restart after a non-finite output included.
struct PairedFilterStage
{
    BiquadCoefficients c;
    StereoPair x1, x2, y1, y2; // inputs one and two back, outputs one and two back

    explicit PairedFilterStage(const FilterStage& stage)
        : c(BiquadCoefficients::from(stage + 2)), x1(pairOf(stage[7], stage[11])),
          x2(pairOf(stage[8], stage[12])), y1(pairOf(stage[9], stage[13])), y2(pairOf(stage[10], stage[14]))
    {
    }

    StereoPair step(StereoPair x)
    {
        const StereoPair y = c.a0 * x + c.a1 * x1 + c.a2 * x2 - c.b1 * y1 - c.b2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        const auto finite = pairMagnitude(y) <= splat<StereoPair>(std::numeric_limits<double>::max());
        if (anyLane(~finite)) [[unlikely]]
        {
            const StereoPair zero = splat<StereoPair>(0.0);
            x1 = finite ? x1 : zero;
            x2 = finite ? x2 : zero;
            y1 = finite ? y1 : zero;
            y2 = finite ? y2 : zero;
        }
        return y;
    }

    void storeTo(FilterStage& stage) const
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            stage[7 + 4 * ch] = x1[ch];
            stage[8 + 4 * ch] = x2[ch];
            stage[9 + 4 * ch] = y1[ch];
            stage[10 + 4 * ch] = y2[ch];
        }
    }
};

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
