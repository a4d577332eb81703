// The ways a second-order section is run, one sample of one channel at a time.
#pragma once

#include "host/effects/shared/BiquadDesigns.h"

#include <cmath>

namespace taviromnivar
{
// What a section does when its output turns non-finite: keep the states as they came
// (the output stays undefined from then on), or set them back to rest so that one bad
// sample costs that sample only.
enum class NonFiniteOutput
{
    kKept,
    kRestarts,
};

// Transposed direct form II over the state pair s1, s2.
template <NonFiniteOutput OnNonFinite = NonFiniteOutput::kKept>
inline double transposedStep(const BiquadCoefficients& c, double& s1, double& s2, double x)
{
    const double y = c.a0 * x + s1;
    s1 = c.a1 * x - c.b1 * y + s2;
    s2 = c.a2 * x - c.b2 * y;
    if constexpr (OnNonFinite == NonFiniteOutput::kRestarts)
        if (!std::isfinite(y)) s1 = s2 = 0.0;
    return y;
}

// The same for five coefficients in a row at c (a0, a1, a2, b1, b2) and a state pair at s.
template <NonFiniteOutput OnNonFinite = NonFiniteOutput::kKept>
inline double transposedStep(const double* c, double* s, double x)
{
    return transposedStep<OnNonFinite>(BiquadCoefficients::from(c), s[0], s[1], x);
}

// Transposed direct form II of a section whose a1 is 0, with the a1 term left out rather
// than multiplied by 0: s1 becomes s2 - b1 y. (The two differ for an infinite or
// undefined input, and in the sign of a zero.)
template <NonFiniteOutput OnNonFinite = NonFiniteOutput::kKept>
inline double transposedStepWithoutA1(double a0, double a2, double b1, double b2, double& s1, double& s2,
                                      double x)
{
    const double y = a0 * x + s1;
    s1 = s2 - b1 * y;
    s2 = a2 * x - b2 * y;
    if constexpr (OnNonFinite == NonFiniteOutput::kRestarts)
        if (!std::isfinite(y)) s1 = s2 = 0.0;
    return y;
}

// The same for five coefficients in a row at c (a0, a1, a2, b1, b2; a1 unread).
template <NonFiniteOutput OnNonFinite = NonFiniteOutput::kKept>
inline double transposedStepWithoutA1(const double* c, double& s1, double& s2, double x)
{
    return transposedStepWithoutA1<OnNonFinite>(c[0], c[2], c[3], c[4], s1, s2, x);
}

// Direct form I over a history of four at h: the previous input, the input before it,
// the previous output, the output before it. Restarting clears all four.
template <NonFiniteOutput OnNonFinite = NonFiniteOutput::kKept>
inline double directStep(const BiquadCoefficients& c, double* h, double x)
{
    const double y = c.a0 * x + c.a1 * h[0] + c.a2 * h[1] - c.b1 * h[2] - c.b2 * h[3];
    h[1] = h[0];
    h[0] = x;
    h[3] = h[2];
    h[2] = y;
    if constexpr (OnNonFinite == NonFiniteOutput::kRestarts)
        if (!std::isfinite(y)) h[0] = h[1] = h[2] = h[3] = 0.0;
    return y;
}

// The same for five coefficients in a row at c (a0, a1, a2, b1, b2).
template <NonFiniteOutput OnNonFinite = NonFiniteOutput::kKept>
inline double directStep(const double* c, double* h, double x)
{
    return directStep<OnNonFinite>(BiquadCoefficients::from(c), h, x);
}
} // namespace taviromnivar
