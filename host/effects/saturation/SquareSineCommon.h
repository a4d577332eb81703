// The squared-sine curve sin(x·|x|) / |x|: linear for small signals, peaking near 0.851
// at about 1.08 and folding back beyond. Several saturators use it, some on an input
// limited to ±√(π/2), where the curve reaches its top without folding.
#pragma once

#include <algorithm>
#include <cmath>

namespace taviromnivar::saturation
{
// √(π/2) to the digits the saturators use: |x|·x stays within ±π/2 up to here.
inline constexpr double kSquareSineLimit = 1.2533141373155;

// sin(|x|·x) / |x|, with the divisor 1 for an exact zero (which then gives 0).
inline double squareSine(double x)
{
    const double magnitude = std::fabs(x);
    const double divisor = x == 0.0 ? 1.0 : magnitude;
    return std::sin(magnitude * x) / divisor;
}

// The curve on an input first limited to ±kSquareSineLimit, so it never folds.
inline double limitedSquareSine(double x)
{
    return squareSine(std::max(-kSquareSineLimit, std::min(kSquareSineLimit, x)));
}
} // namespace taviromnivar::saturation
