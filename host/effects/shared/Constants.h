// The constants many effects are written with. Each name stands for one double: where an
// effect writes a constant to fewer digits, that is a different value with a name of its
// own, so that no effect's arithmetic changes by sharing it.
#pragma once

namespace taviromnivar
{
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kHalfPi = 1.5707963267948966;
// Half of pi to eight decimals, a hair above the true value: the quarter turn of the
// effects that clip a sine there.
inline constexpr double kHalfPiEightPlaces = 1.57079633;
} // namespace taviromnivar
