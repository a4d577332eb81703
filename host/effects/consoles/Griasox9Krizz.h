// Buss half of the Griasox9 console: the inverse curve with exponent 1/phi on the sum, then pan and fader.
#pragma once

#include "host/effects/shared/Griasox9Common.h"

namespace taviromnivar::Griasox9Krizz
{
inline constexpr const auto& kParams = kGriasox9Params;

class Griasox9Krizz : public Griasox9Console<Griasox9Krizz, true>
{
public:
    static constexpr const char* effectName = "Griasox9Krizz";
};
} // namespace taviromnivar::Griasox9Krizz
