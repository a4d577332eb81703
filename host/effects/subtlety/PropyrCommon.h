// The band-pass both transformer models split each channel with: the band passes
// clean and only what lies outside it is saturated.
#pragma once

#include "SubtletyFrame.h"

#include <cmath>

namespace taviromnivar::subtlety
{
inline constexpr double kPropyrBandCentre = 600.0; // hertz

// Band-pass coefficients for a frequency (fraction of the rate) and Q, written into the
// cells of a filter array (frequency, Q, a0, a2, b1, b2; the a1 cell is never written).
inline void designBandPass(double* cells, double frequency, double q)
{
    cells[kBiquadFreq] = frequency;
    cells[kBiquadQ] = q;
    const double K = std::tan(kPi * frequency);
    const double norm = 1.0 / (K / q + 1.0 + K * K);
    cells[kBiquadA0] = K / q * norm;
    cells[kBiquadA2] = -cells[kBiquadA0];
    cells[kBiquadB1] = 2.0 * (K * K - 1.0) * norm;
    cells[kBiquadB2] = (1.0 - K / q + K * K) * norm;
}

// One band-pass step in transposed direct form without the a1 term. A non-finite result
// leaves the states at rest, so one bad sample does not silence the filter for good.
inline double bandPassStep(const double* cells, double& s1, double& s2, double v)
{
    const double out = v * cells[kBiquadA0] + s1;
    s1 = s2 - out * cells[kBiquadB1];
    s2 = v * cells[kBiquadA2] - out * cells[kBiquadB2];
    if (!std::isfinite(out))
    {
        s1 = 0.0;
        s2 = 0.0;
    }
    return out;
}
} // namespace taviromnivar::subtlety
