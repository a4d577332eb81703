// The lowpass biquad design that the filtered distortions share: from the corner as a
// fraction of the sample rate and a Q, the five coefficients of one second-order
// section.
#pragma once

#include <cmath>

namespace taviromnivar::saturation
{
struct BiquadCoefficients
{
    double a0 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
};

// K of the bilinear design for a corner given as a fraction of the sample rate.
inline double biquadK(double frequency)
{
    return std::tan(frequency * 3.141592653589793);
}

// The lowpass for a given K and Q, in the order of operations the filters rely on.
inline BiquadCoefficients lowpassCoefficients(double K, double Q)
{
    BiquadCoefficients c;
    const double norm = 1.0 / (K / Q + 1.0 + K * K);
    c.a0 = K * K * norm;
    c.a1 = c.a0 + c.a0;
    c.a2 = c.a0;
    c.b1 = ((K * K - 1.0) + (K * K - 1.0)) * norm;
    c.b2 = ((1.0 - K / Q) + K * K) * norm;
    return c;
}
} // namespace taviromnivar::saturation
