// What the DugiakBryr warmth shapers share: the quarter-sine curve that bends one half
// of the waveform, written with its eight-decimal constant.
#pragma once

#include "SubtletyFrame.h"

#include <cmath>

namespace taviromnivar::subtlety
{
// Not pi/2 to full precision: the curves are tuned to this value.
inline constexpr double kBryrQuarter = 1.57079634;

// sin(v × q) / q: unity slope at zero, 2/pi at 1, folding back beyond it.
inline double quarterSine(double v)
{
    return std::sin(v * kBryrQuarter) / kBryrQuarter;
}
} // namespace taviromnivar::subtlety
