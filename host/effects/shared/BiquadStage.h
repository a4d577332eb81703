// One second-order section for both channels: frequency as a fraction of the rate, Q,
// the coefficients (b1 and b2 fed back, subtracted) and a pair of states per channel.
#pragma once

#include "host/effects/shared/Constants.h"

#include <cmath>

namespace taviromnivar
{
struct BiquadStage
{
    double frequency = 0.0;
    double q = 0.0;
    double a0 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double left1 = 0.0;
    double left2 = 0.0;
    double right1 = 0.0;
    double right2 = 0.0;

    // The bilinear band-pass with unit gain at its centre, the corner pre-warped by the
    // tangent; a1 stays as it is (0 unless set).
    void setBandPass(double fraction, double quality)
    {
        frequency = fraction;
        q = quality;
        const double k = std::tan(kPi * frequency);
        const double norm = 1.0 / (k / q + 1.0 + k * k);
        a0 = k / q * norm;
        a2 = -a0;
        b1 = 2.0 * (k * k - 1.0) * norm;
        b2 = (1.0 - k / q + k * k) * norm;
    }

    // One pass in transposed direct form II over the given pair of states.
    double pass(double x, double& s1, double& s2) const
    {
        const double y = a0 * x + s1;
        s1 = a1 * x - b1 * y + s2;
        s2 = a2 * x - b2 * y;
        return y;
    }
    double passLeft(double x) { return pass(x, left1, left2); }
    double passRight(double x) { return pass(x, right1, right2); }

    // A state that has gone undefined would leave the section's output undefined for ever.
    void clearIfNonFinite()
    {
        if (!std::isfinite(left1) || !std::isfinite(left2)) left1 = left2 = 0.0;
        if (!std::isfinite(right1) || !std::isfinite(right2)) right1 = right2 = 0.0;
    }
};
} // namespace taviromnivar
