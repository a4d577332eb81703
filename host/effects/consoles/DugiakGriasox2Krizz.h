// Buss half of the filtered minimal console pair: above about 60 kHz a 30 kHz low-pass
// of Q 1.618 runs first, then the arcsine of the sample limited to -1..1.
#pragma once

#include "MinimalConsole.h"

namespace taviromnivar::DugiakGriasox2Krizz
{
inline constexpr NoParams kParams{};

class DugiakGriasox2Krizz
    : public FilteredCurveConsole<DugiakGriasox2Krizz, kParams, arcsineCurve, 30000.0, 1.618033988749895>
{
public:
    static constexpr const char* effectName = "DugiakGriasox2Krizz";
};
} // namespace taviromnivar::DugiakGriasox2Krizz
