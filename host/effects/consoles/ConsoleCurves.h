// Memoryless console curves that more than one console effect applies to each sample.
#pragma once

#include "ConsoleTemplate.h"

#include <cmath>

namespace taviromnivar
{
// The channel curve of the plainest pair: a sine with no limit on its input.
inline double sineCurve(double x)
{
    return std::sin(x);
}

// Its buss counterpart: the arcsine of the sample limited to -1..1.
inline double arcsineCurve(double x)
{
    return std::asin(clampSample(x, -1.0, 1.0));
}

// A sine that holds its peak beyond the given limit.
inline double limitedSine(double x, double limit)
{
    return std::sin(clampSample(x, -limit, limit));
}

// Odd polynomial of degree nine for channels: x - x^3/8 + x^5/128 - x^7/4096 + x^9/262144.
inline double polynomialChannelCurve(double x)
{
    return ((std::pow(x, 9) * 3.814697265625e-06 + std::pow(x, 5) * 0.0078125) -
            (std::pow(x, 7) * 0.000244140625 + std::pow(x, 3) * 0.125)) +
           x;
}

// Odd polynomial of degree nine for busses: x + x^3/4 + x^5/8 + x^7/16 + x^9/32.
inline double polynomialBussCurve(double x)
{
    return (((std::pow(x, 5) * 0.125 + std::pow(x, 3) * 0.25) + std::pow(x, 7) * 0.0625) +
            std::pow(x, 9) * 0.03125) +
           x;
}

// A blend of sin(x|x|)/|x| and sin(x): slope 1 at 0, rising to 0.8585657381280729 at
// the clamp of 1.097.
inline double sineTransfer(double x)
{
    x = clampSample(x, -1.097, 1.097);
    const double d = std::fabs(x) == 0.0 ? 1.0 : std::fabs(x);
    return (std::sin(x * std::fabs(x)) / d) * 0.8 + std::sin(x) * 0.2;
}

// The matching blend of the arcsines: slope 1 at 0 and pi/2 at the clamp of 1.
inline double arcsineTransfer(double x)
{
    x = clampSample(x, -1.0, 1.0);
    const double d = std::fabs(x) == 0.0 ? 1.0 : std::fabs(x);
    return (std::asin(x * std::fabs(x)) / d) * 0.6180339887498949 + std::asin(x) * 0.381966011250105;
}
} // namespace taviromnivar
