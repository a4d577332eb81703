// Channel half of the plainest console pair: every sample is shaped by a sine, with no
// limit on its input.
#pragma once

#include "MinimalConsole.h"

namespace taviromnivar::DugiakGriasoxKvoashaeng
{
inline constexpr NoParams kParams{};

class DugiakGriasoxKvoashaeng : public CurveConsole<DugiakGriasoxKvoashaeng, kParams, sineCurve>
{
public:
    static constexpr const char* effectName = "DugiakGriasoxKvoashaeng";
};
} // namespace taviromnivar::DugiakGriasoxKvoashaeng
