// Buss half of the plainest console pair: the arcsine of every sample, limited to -1..1,
// undoes the channels' sine on the sum.
#pragma once

#include "MinimalConsole.h"

namespace taviromnivar::DugiakGriasoxKrizz
{
inline constexpr NoParams kParams{};

class DugiakGriasoxKrizz : public CurveConsole<DugiakGriasoxKrizz, kParams, arcsineCurve>
{
public:
    static constexpr const char* effectName = "DugiakGriasoxKrizz";
};
} // namespace taviromnivar::DugiakGriasoxKrizz
