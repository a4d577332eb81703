// What the companding saturators share: the logarithmic law that lifts a band before the
// saturator and takes it back down after it, the limit to +-1, the bound on the one-pole
// coefficient, and the frame that keeps undefined samples out of their filter states.
#pragma once

#include "CreativeFrame.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::creative
{
inline constexpr double kCompandDivisor = 2.40823996531;

// ln(1 + 255 |d|) / log10(256), with the sign of d.
inline double compandLog(double d)
{
    if (d > 0.0) return std::log(1.0 + 255.0 * d) / kCompandDivisor;
    if (d < 0.0) return -std::log(1.0 + 255.0 * std::fabs(d)) / kCompandDivisor;
    return 0.0;
}

inline double limitUnit(double v)
{
    if (v > 1.0) v = 1.0;
    if (v < -1.0) v = -1.0;
    return v;
}

// A one-pole coefficient, kept at 1 or below: past 1 the filter would overshoot, and past
// 2 (settings at low sample rates) grow without bound.
inline double onePoleCoefficient(double c)
{
    return std::min(c, 1.0);
}

} // namespace taviromnivar::creative
