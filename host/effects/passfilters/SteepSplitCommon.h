// What the steep split filters share: the corner law that widens with the sample rate,
// and the fourteenth-order lowpass of seven gliding sections with the pole-pair Q values
// of a Butterworth response.
#pragma once

#include "PassFilterFrame.h"

#include "host/StereoPair.h"

namespace taviromnivar::passfilters
{
// The corner as a fraction of the sample rate: the control raised to twice the square
// root of the rate factor, just below half the rate at full scale.
inline double steepCorner(double position, double scale)
{
    return std::pow(position, 2.0 * std::sqrt(scale)) * 0.4999;
}

// The Q of each of the seven pole pairs, to eight decimals as written.
inline constexpr double kButterworth14Q[7] = {4.46570214, 1.51387132, 0.93979296, 0.70710678,
                                              0.59051105, 0.52972649, 0.50316379};

// Seven lowpass sections in series whose coefficients glide across each block; a fresh
// chain glides up from all-zero coefficients.
struct GlidingLowpassChain
{
    BiquadRampStage stage[7] = {};

    // Block start: every section aims at the corner with its Q times qScale.
    void glideTo(double frequency, double qScale)
    {
        for (int k = 0; k < 7; ++k) glideRamp(stage[k], kLowpass, frequency, kButterworth14Q[k] * qScale);
    }

    // t: frames still to come after this one / frames of the call.
    void ramp(double t)
    {
        for (BiquadRampStage& s : stage) rampCoefficients(s, t);
    }

    void run(double& left, double& right)
    {
        for (BiquadRampStage& s : stage) runRampStage(s, left, right);
    }

    // The sections' states of both channels side by side, one lane each, for a block's run.
    struct PairStates
    {
        StereoPair s1[7];
        StereoPair s2[7];
    };
    PairStates loadStates() const
    {
        PairStates p;
        for (int k = 0; k < 7; ++k)
        {
            p.s1[k] = pairOf(stage[k][kRampLeft], stage[k][kRampRight]);
            p.s2[k] = pairOf(stage[k][kRampLeft + 1], stage[k][kRampRight + 1]);
        }
        return p;
    }
    void storeStates(const PairStates& p)
    {
        for (int k = 0; k < 7; ++k)
        {
            stage[k][kRampLeft] = p.s1[k][0];
            stage[k][kRampRight] = p.s1[k][1];
            stage[k][kRampLeft + 1] = p.s2[k][0];
            stage[k][kRampRight + 1] = p.s2[k][1];
        }
    }
    // run on both lanes at once: per section the transposed step's operations in the
    // same order, on the coefficients of this frame's ramp.
    StereoPair run(StereoPair x, PairStates& p) const
    {
        for (int k = 0; k < 7; ++k)
        {
            const double* c = &stage[k][kSectionA0];
            const StereoPair y = c[0] * x + p.s1[k];
            p.s1[k] = c[1] * x - c[3] * y + p.s2[k];
            p.s2[k] = c[2] * x - c[4] * y;
            x = y;
        }
        return x;
    }
};
} // namespace taviromnivar::passfilters
