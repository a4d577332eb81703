// Channel half of the polynomial console pair: an odd polynomial of degree nine that
// follows the sine's first terms, unbounded beyond full scale.
#pragma once

#include "MinimalConsole.h"

namespace taviromnivar::DugiakGriasox3Kvoashaeng
{
inline constexpr NoParams kParams{};

class DugiakGriasox3Kvoashaeng
    : public CurveConsole<DugiakGriasox3Kvoashaeng, kParams, polynomialChannelCurve>
{
public:
    static constexpr const char* effectName = "DugiakGriasox3Kvoashaeng";
};
} // namespace taviromnivar::DugiakGriasox3Kvoashaeng
