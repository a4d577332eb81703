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
#include <limits>
#include <utility>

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

// The factor of a Gramian from its entries; unusable where they are not those of a spread
// the input reaches in both directions.
inline TransposedSpread spreadFromGramian(double p11, double p12, double p22)
{
    if (!(p11 > 0.0) || !std::isfinite(p11) || !std::isfinite(p12) || !std::isfinite(p22)) return {};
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
    return spreadFromGramian(p11, p12, p22);
}

// The spread of a section's output under white noise of unit spread (its output is a0 x
// plus the first state, which the present input has not reached yet); 0 where the
// section's spread says nothing (unstable, or without input into its state).
inline double transposedOutputSpreadOf(const BiquadCoefficients& c)
{
    const TransposedSpread l = transposedSpreadOf(c);
    return l.usable ? std::hypot(c.a0, l.l11) : 0.0;
}

// The state s1, s2, written under from, carried to stand as much under to. It is left as
// it is when the coefficients are the same, or when either section is not one whose
// spread says where a state stands (unstable, or without input into its state). A state
// standing further from rest than largestSpread spreads is carried as if it stood that far
// along the same direction; by default none is held back.
inline void carryTransposedState(const BiquadCoefficients& from, const BiquadCoefficients& to, double& s1,
                                 double& s2, double largestSpread = std::numeric_limits<double>::infinity())
{
    if (s1 == 0.0 && s2 == 0.0) return;
    if (from.a0 == to.a0 && from.a1 == to.a1 && from.a2 == to.a2 && from.b1 == to.b1 && from.b2 == to.b2)
        return;
    const TransposedSpread a = transposedSpreadOf(from);
    const TransposedSpread b = transposedSpreadOf(to);
    if (!a.usable || !b.usable) return;
    double z1 = s1 / a.l11;
    double z2 = (s2 - a.l21 * z1) / a.l22;
    if (largestSpread < std::numeric_limits<double>::infinity())
    {
        const double size = std::hypot(z1, z2);
        if (size > largestSpread)
        {
            z1 *= largestSpread / size;
            z2 *= largestSpread / size;
        }
    }
    const double n1 = b.l11 * z1;
    const double n2 = b.l21 * z1 + b.l22 * z2;
    if (!std::isfinite(n1) || !std::isfinite(n2)) return;
    s1 = n1;
    s2 = n2;
}

// A one-pole's pole p by its distances from 1 and from -1, 1 - p and 1 + p, as its caller
// has them most exactly: a lowpass y += c (x - y), whose pole is 1 - c, has them as c and
// 2 - c.
struct OnePoleDistances
{
    double fromOne = 0.0;      // 1 - p
    double fromMinusOne = 0.0; // 1 + p

    static OnePoleDistances ofPole(double p) { return {1.0 - p, 1.0 + p}; }
    static OnePoleDistances ofCoefficient(double c) { return {c, 2.0 - c}; }
};

// What a one-pole's state is multiplied by to stand as much under the pole to as it stood
// under from: the ratio of their spreads under white noise, each sqrt((1 - p) / (1 + p)).
// 1 where that ratio is no finite number.
inline double onePoleSpreadRatio(const OnePoleDistances& from, const OnePoleDistances& to)
{
    const double ratio = std::sqrt((to.fromOne * from.fromMinusOne) / (to.fromMinusOne * from.fromOne));
    return std::isfinite(ratio) ? ratio : 1.0;
}
inline double onePoleSpreadRatio(double poleFrom, double poleTo)
{
    return onePoleSpreadRatio(OnePoleDistances::ofPole(poleFrom), OnePoleDistances::ofPole(poleTo));
}
} // namespace taviromnivar

namespace taviromnivar
{
// The map that carries a state from one section's units of spread to another's: with both
// factors lower triangular, so is the map (m11, m21, m22). A section whose coefficients
// glide can have its state carried so at every frame; it then runs, in effect, in the
// units of its own spread, where no turn of its state can grow it: however fast the
// coefficients move, the state holds no more than the input can give it at any one of the
// settings passed, and the glide is heard as a sweep rather than a swell.
inline bool sameCoefficients(const BiquadCoefficients& a, const BiquadCoefficients& b)
{
    return a.a0 == b.a0 && a.a1 == b.a1 && a.a2 == b.a2 && a.b1 == b.b1 && a.b2 == b.b2;
}

struct TransposedCarry
{
    double m11 = 1.0;
    double m21 = 0.0;
    double m22 = 1.0;
    bool moves = false; // false: the state stays as it is

    // The state s1, s2 carried (a double or both channels' pair).
    template <class V> void apply(V& s1, V& s2) const
    {
        const V n1 = m11 * s1;
        s2 = m21 * s1 + m22 * s2;
        s1 = n1;
    }
};

inline TransposedCarry transposedCarryBetween(const TransposedSpread& from, const TransposedSpread& to)
{
    TransposedCarry carry;
    if (!from.usable || !to.usable) return carry;
    carry.m11 = to.l11 / from.l11;
    carry.m22 = to.l22 / from.l22;
    carry.m21 = (to.l21 - to.l22 * from.l21 / from.l22) / from.l11;
    carry.moves = std::isfinite(carry.m11) && std::isfinite(carry.m21) && std::isfinite(carry.m22);
    if (!carry.moves) carry = TransposedCarry{};
    return carry;
}

// The same between two sets of coefficients: none where they are the same.
inline TransposedCarry transposedCarryBetween(const BiquadCoefficients& from, const BiquadCoefficients& to)
{
    if (sameCoefficients(from, to)) return {};
    return transposedCarryBetween(transposedSpreadOf(from), transposedSpreadOf(to));
}

// A gliding section's spread at the frame before: each frame's carry is from there to the
// frame's own coefficients, whose spread it then keeps for the next.
struct GlidingSpread
{
    TransposedSpread last;

    void startAt(const BiquadCoefficients& c) { last = transposedSpreadOf(c); }
    TransposedCarry carryTo(const BiquadCoefficients& c)
    {
        const TransposedSpread next = transposedSpreadOf(c);
        const TransposedCarry carry = transposedCarryBetween(last, next);
        last = next;
        return carry;
    }
};

// A section of two states in any form: s1' = a11 s1 + a12 s2 + b1 x, s2' = a21 s1 + a22 s2 +
// b2 x. Its spread under white noise is found from the same balance, P = A P A' + B B', and
// serves the carry as a transposed section's does.
struct TwoStateSection
{
    double a11 = 0.0;
    double a12 = 0.0;
    double a21 = 0.0;
    double a22 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
};

inline bool sameSection(const TwoStateSection& a, const TwoStateSection& b)
{
    return a.a11 == b.a11 && a.a12 == b.a12 && a.a21 == b.a21 && a.a22 == b.a22 && a.b1 == b.b1 &&
           a.b2 == b.b2;
}

inline TransposedSpread spreadOfStates(const TwoStateSection& s)
{
    const double det = s.a11 * s.a22 - s.a12 * s.a21;
    const double trace = s.a11 + s.a22;
    if (!(std::fabs(det) < 1.0 && std::fabs(trace) < 1.0 + det)) return {};
    // The three unknowns p11, p12, p22 of the balance, solved by elimination with pivoting.
    double m[3][4] = {
        {1.0 - s.a11 * s.a11, -2.0 * s.a11 * s.a12, -s.a12 * s.a12, s.b1 * s.b1},
        {-s.a11 * s.a21, 1.0 - s.a11 * s.a22 - s.a12 * s.a21, -s.a12 * s.a22, s.b1 * s.b2},
        {-s.a21 * s.a21, -2.0 * s.a21 * s.a22, 1.0 - s.a22 * s.a22, s.b2 * s.b2},
    };
    for (int col = 0; col < 3; ++col)
    {
        int pivot = col;
        for (int row = col + 1; row < 3; ++row)
            if (std::fabs(m[row][col]) > std::fabs(m[pivot][col])) pivot = row;
        if (!(std::fabs(m[pivot][col]) > 0.0)) return {};
        for (int k = 0; k < 4; ++k) std::swap(m[col][k], m[pivot][k]);
        for (int row = col + 1; row < 3; ++row)
        {
            const double f = m[row][col] / m[col][col];
            for (int k = col; k < 4; ++k) m[row][k] -= f * m[col][k];
        }
    }
    double p[3];
    for (int row = 2; row >= 0; --row)
    {
        double sum = m[row][3];
        for (int k = row + 1; k < 3; ++k) sum -= m[row][k] * p[k];
        p[row] = sum / m[row][row];
    }
    return spreadFromGramian(p[0], p[1], p[2]);
}

inline TransposedCarry carryBetween(const TwoStateSection& from, const TwoStateSection& to)
{
    if (sameSection(from, to)) return {};
    return transposedCarryBetween(spreadOfStates(from), spreadOfStates(to));
}

// A direct form I history (the last two inputs and the last two values fed back, y1 the
// latest) written under from, carried to stand as much under to. The history stands for
// the transposed state s1 = a1 x1 + a2 x2 - b1 y1 - b2 y2, s2 = a2 x1 - b2 y1; that state
// is carried, and the two values fed back are set so that, with the inputs as they were,
// they stand for the carried state under to. A section whose b2 is near 0 cannot say so
// through them, and keeps its history.
inline void carryDirectHistory(const BiquadCoefficients& from, const BiquadCoefficients& to, double x1,
                               double x2, double& y1, double& y2)
{
    if (sameCoefficients(from, to) || !(std::fabs(to.b2) > 1e-3)) return;
    const TransposedCarry carry = transposedCarryBetween(transposedSpreadOf(from), transposedSpreadOf(to));
    if (!carry.moves) return;
    double s1 = from.a1 * x1 + from.a2 * x2 - from.b1 * y1 - from.b2 * y2;
    double s2 = from.a2 * x1 - from.b2 * y1;
    carry.apply(s1, s2);
    const double n1 = (to.a2 * x1 - s2) / to.b2;
    const double n2 = (to.a1 * x1 + to.a2 * x2 - to.b1 * n1 - s1) / to.b2;
    if (!std::isfinite(n1) || !std::isfinite(n2)) return;
    y1 = n1;
    y2 = n2;
}
} // namespace taviromnivar
