// Channel half of the filtered minimal console pair: above about 60 kHz a 30 kHz
// low-pass of Q 0.618 runs first, then the sine, its input held at +-1.57079633.
#pragma once

#include "MinimalConsole.h"

namespace taviromnivar::DugiakGriasox2Kvoashaeng
{
inline constexpr NoParams kParams{};

class DugiakGriasox2Kvoashaeng : public FilteredCurveConsole<DugiakGriasox2Kvoashaeng, kParams, sineCurve,
                                                             30000.0, 0.6180339887498949, 1.57079633>
{
public:
    static constexpr const char* effectName = "DugiakGriasox2Kvoashaeng";
};
} // namespace taviromnivar::DugiakGriasox2Kvoashaeng
