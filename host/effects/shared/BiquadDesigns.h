// The second-order section designs several families compute: the bilinear transform with
// the corner pre-warped by the tangent, K = tan(pi f) for f a fraction of the sample rate,
// and the normaliser 1 / (1 + K/Q + K^2). Each design keeps the order of operations its
// callers rely on; where two designs of the same response differ in that order they are
// two designs with different names, not one.
#pragma once

#include "host/effects/shared/Constants.h"

#include <cmath>

namespace taviromnivar
{
// The five coefficients of one section: a0..a2 feed forward, b1 and b2 are fed back and
// subtracted. Arrays that keep them in a row hold them in this order.
struct BiquadCoefficients
{
    double a0 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;

    // The five read from, or written to, five doubles in a row (a0, a1, a2, b1, b2).
    static BiquadCoefficients from(const double* c) { return {c[0], c[1], c[2], c[3], c[4]}; }
    void storeTo(double* c) const
    {
        c[0] = a0;
        c[1] = a1;
        c[2] = a2;
        c[3] = b1;
        c[4] = b2;
    }
    // All but a1, for records of a band-pass whose a1 cell is never written.
    void storeAllButA1To(double* c) const
    {
        c[0] = a0;
        c[2] = a2;
        c[3] = b1;
        c[4] = b2;
    }
};

// K of the bilinear design for a corner given as a fraction of the sample rate.
inline double bilinearK(double fraction)
{
    return std::tan(kPi * fraction);
}

// The normaliser all the designs below share.
inline double bilinearNorm(double k, double q)
{
    return 1.0 / (1.0 + k / q + k * k);
}

// The feedback pair every bilinear design shares.
inline void setBilinearFeedback(BiquadCoefficients& c, double k, double q, double norm)
{
    c.b1 = 2.0 * (k * k - 1.0) * norm;
    c.b2 = (1.0 - k / q + k * k) * norm;
}

// Unit gain at DC, none at half the rate.
inline BiquadCoefficients bilinearLowpass(double k, double q, double norm)
{
    BiquadCoefficients c;
    c.a0 = k * k * norm;
    c.a1 = 2.0 * c.a0;
    c.a2 = c.a0;
    setBilinearFeedback(c, k, q, norm);
    return c;
}

// Unit gain at half the rate, none at DC.
inline BiquadCoefficients bilinearHighpass(double k, double q, double norm)
{
    BiquadCoefficients c;
    c.a0 = norm;
    c.a1 = -2.0 * c.a0;
    c.a2 = c.a0;
    setBilinearFeedback(c, k, q, norm);
    return c;
}

// Unit gain at the centre; a1 is 0.
inline BiquadCoefficients bilinearBandpass(double k, double q, double norm)
{
    BiquadCoefficients c;
    c.a0 = k / q * norm;
    c.a1 = 0.0;
    c.a2 = -c.a0;
    setBilinearFeedback(c, k, q, norm);
    return c;
}

// No gain at the centre, unit gain at DC and half the rate.
inline BiquadCoefficients bilinearNotch(double k, double q, double norm)
{
    BiquadCoefficients c;
    c.a0 = (1.0 + k * k) * norm;
    c.a1 = 2.0 * (k * k - 1.0) * norm;
    c.a2 = c.a0;
    setBilinearFeedback(c, k, q, norm);
    return c;
}

// The same designs when the normaliser is not at hand already.
inline BiquadCoefficients bilinearLowpass(double k, double q)
{
    return bilinearLowpass(k, q, bilinearNorm(k, q));
}
inline BiquadCoefficients bilinearHighpass(double k, double q)
{
    return bilinearHighpass(k, q, bilinearNorm(k, q));
}
inline BiquadCoefficients bilinearBandpass(double k, double q)
{
    return bilinearBandpass(k, q, bilinearNorm(k, q));
}
inline BiquadCoefficients bilinearNotch(double k, double q)
{
    return bilinearNotch(k, q, bilinearNorm(k, q));
}
} // namespace taviromnivar
