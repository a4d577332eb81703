// Buss half of the polynomial console pair: an odd polynomial of degree nine with
// growing terms that expands the sum again.
#pragma once

#include "MinimalConsole.h"

namespace taviromnivar::DugiakGriasox3Krizz
{
inline constexpr NoParams kParams{};

class DugiakGriasox3Krizz : public CurveConsole<DugiakGriasox3Krizz, kParams, polynomialBussCurve>
{
public:
    static constexpr const char* effectName = "DugiakGriasox3Krizz";
};
} // namespace taviromnivar::DugiakGriasox3Krizz
