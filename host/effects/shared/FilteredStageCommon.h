// What the two filtered stage clippers share: a direct-form-I lowpass section that
// holds its coefficients and each channel's history, and the clamp with its
// fifth-power bend that sits between the two sections.
#pragma once

#include "LowpassBiquadCommon.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::saturation
{
// Corners above this fraction of the sample rate are held here: a lowpass designed
// beyond half the rate has poles outside the unit circle and its output runs away.
inline constexpr double kHighestStageFrequency = 0.49;

struct BiquadStageDF1
{
    double frequency = 0.0;
    double q = 0.0;
    BiquadCoefficients c;
    // Per channel: previous input, the input before it, previous output, the one before.
    double history[2][4] = {};

    void set(double newFrequency, double newQ, const BiquadCoefficients& coefficients)
    {
        frequency = newFrequency;
        q = newQ;
        c = coefficients;
    }

    // One sample of one channel; the output is stored as it comes, unclamped.
    double step(int channel, double u)
    {
        double* h = history[channel];
        const double y = c.a0 * u + c.a1 * h[0] + c.a2 * h[1] - c.b1 * h[2] - c.b2 * h[3];
        h[1] = h[0];
        h[0] = u;
        h[3] = h[2];
        h[2] = y;
        return y;
    }
};

inline constexpr double kBendAmount = 0.1768;

// Full scale stays full scale less the bend: ±1 goes to ±0.8232, small values pass.
inline double clampOf(double y)
{
    return std::max(-1.0, std::min(1.0, y));
}

// The clamp followed by the fifth-power bend.
inline double bentClamp(double y)
{
    const double c = clampOf(y);
    return c - std::pow(c, 5) * kBendAmount;
}

} // namespace taviromnivar::saturation
