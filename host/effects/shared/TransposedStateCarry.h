// Carrying the state of a transposed direct form II section across a change of its
// coefficients.
//
// The two state values of that form are not signals but partial sums weighted by the
// coefficients in force. A section whose tuning jumps (a resonant band-pass from near the
// top of the band to near DC, say) reads them as a start its own recursion would never
// reach from any input, and rings tens of decibels above anything either tuning gives.
// What is carried instead is where the state stands within the range the section's input
// drives it through: the state is measured in units of its spread under white noise (the
// section's Gramian P, from P = A P A' + B B', factored as P = L L'), and set to the same
// place in the new section's units. The state then holds as much, for the new section, as
// it held for the old one, and the output goes on at the level the new setting gives the
// same input; a small change carries it almost as it is.
#pragma once

#include "host/effects/shared/BiquadDesigns.h"

#include <cmath>

namespace taviromnivar
{
// The factor L of a section's Gramian (lower triangular: l11, l21, l22); usable only for
// a stable section that its input reaches in both directions of its state.
struct TransposedSpread
{
    double l11 = 0.0;
    double l21 = 0.0;
    double l22 = 0.0;
    bool usable = false;
};

inline TransposedSpread transposedSpreadOf(const BiquadCoefficients& c)
{
    const double b1 = c.b1;
    const double b2 = c.b2;
    if (!(std::fabs(b2) < 1.0 && std::fabs(b1) < 1.0 + b2)) return {};
    // The state's step: s1' = -b1 s1 + s2 + in1 x, s2' = -b2 s1 + in2 x.
    const double in1 = c.a1 - b1 * c.a0;
    const double in2 = c.a2 - b2 * c.a0;
    // 1 - b1^2 - b2^2 + 2 b1^2 b2 / (1 + b2), in factors that stay accurate near DC.
    const double spread = (1.0 - b2) * ((1.0 + b2 - b1) * (1.0 + b2 + b1)) / (1.0 + b2);
    const double p11 = (in1 * in1 + in2 * in2 - 2.0 * b1 * in1 * in2 / (1.0 + b2)) / spread;
    const double p12 = (b1 * b2 * p11 + in1 * in2) / (1.0 + b2);
    const double p22 = b2 * b2 * p11 + in2 * in2;
    if (!(p11 > 0.0) || !std::isfinite(p11)) return {};
    TransposedSpread l;
    l.l11 = std::sqrt(p11);
    l.l21 = p12 / l.l11;
    const double rest = p22 - l.l21 * l.l21;
    // A state direction the input hardly reaches would be divided by almost nothing.
    if (!(rest > 1e-12 * p22) || !std::isfinite(rest)) return {};
    l.l22 = std::sqrt(rest);
    l.usable = true;
    return l;
}

// The state s1, s2, written under from, carried to stand as much under to. It is left as
// it is when the coefficients are the same, or when either section is not one whose
// spread says where a state stands (unstable, or without input into its state).
inline void carryTransposedState(const BiquadCoefficients& from, const BiquadCoefficients& to, double& s1,
                                 double& s2)
{
    if (s1 == 0.0 && s2 == 0.0) return;
    if (from.a0 == to.a0 && from.a1 == to.a1 && from.a2 == to.a2 && from.b1 == to.b1 && from.b2 == to.b2)
        return;
    const TransposedSpread a = transposedSpreadOf(from);
    const TransposedSpread b = transposedSpreadOf(to);
    if (!a.usable || !b.usable) return;
    const double z1 = s1 / a.l11;
    const double z2 = (s2 - a.l21 * z1) / a.l22;
    const double n1 = b.l11 * z1;
    const double n2 = b.l21 * z1 + b.l22 * z2;
    if (!std::isfinite(n1) || !std::isfinite(n2)) return;
    s1 = n1;
    s2 = n2;
}
} // namespace taviromnivar
