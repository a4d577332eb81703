// Memoryless console curves that more than one console effect applies to each sample.
#pragma once

#include "host/effects/shared/ConsoleTemplate.h"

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

// sineTransfer of both channels side by side, each lane with the operations of its
// channel, the library calls one after the other.
inline StereoPair sineTransferPair(StereoPair x)
{
    x = clampSamplePair(x, -1.097, 1.097);
    const StereoPair magnitude = pairMagnitude(x);
    const StereoPair d = magnitude == splat<StereoPair>(0.0) ? splat<StereoPair>(1.0) : magnitude;
    const StereoPair folded = x * magnitude;
    const StereoPair curved = pairOf(std::sin(folded[0]), std::sin(folded[1]));
    const StereoPair plain = pairOf(std::sin(x[0]), std::sin(x[1]));
    return (curved / d) * 0.8 + plain * 0.2;
}

// The matching blend of the arcsines: slope 1 at 0 and pi/2 at the clamp of 1.
inline double arcsineTransfer(double x)
{
    x = clampSample(x, -1.0, 1.0);
    const double d = std::fabs(x) == 0.0 ? 1.0 : std::fabs(x);
    return (std::asin(x * std::fabs(x)) / d) * 0.6180339887498949 + std::asin(x) * 0.381966011250105;
}

// arcsineTransfer of both channels side by side, each lane with the operations of its
// channel, the library calls one after the other.
inline StereoPair arcsineTransferPair(StereoPair x)
{
    x = clampSamplePair(x, -1.0, 1.0);
    const StereoPair magnitude = pairMagnitude(x);
    const StereoPair d = magnitude == splat<StereoPair>(0.0) ? splat<StereoPair>(1.0) : magnitude;
    const StereoPair folded = x * magnitude;
    const StereoPair curved = pairOf(std::asin(folded[0]), std::asin(folded[1]));
    const StereoPair plain = pairOf(std::asin(x[0]), std::asin(x[1]));
    return (curved / d) * 0.6180339887498949 + plain * 0.381966011250105;
}

// The compressing channel curve of the power-of-two pair: 0.5 v (0.9 pi - |v|) with v
// held at +-0.45 pi, so it peaks just under 1.
inline double griZeroChannel(double x)
{
    const double v = clampSample(x, -1.4137166941154, 1.4137166941154);
    if (v > 0.0) return (2.8274333882308 - v) * (v * 0.5);
    return (v * 0.5) * (v + 2.8274333882308);
}

// Its expanding buss counterpart: 2v / (3 - |v|) with v held at +-2.8, slope 2/3 at 0,
// through +-1 at +-1 and +-28 at the limits.
inline double griZeroBuss(double x)
{
    const double v = clampSample(x, -2.8, 2.8);
    if (v > 0.0) return (v + v) / (3.0 - v);
    return (2.0 * v) / (v + 3.0);
}
} // namespace taviromnivar
