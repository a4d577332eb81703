// Channel half of the Griasox9 console: pan and fader, then the curve with exponent phi.
#pragma once

#include "host/effects/shared/Griasox9Common.h"

namespace taviromnivar::Griasox9Kvoashaeng
{
inline constexpr const auto& kParams = kGriasox9Params;

class Griasox9Kvoashaeng : public Griasox9Console<Griasox9Kvoashaeng, false>
{
public:
    static constexpr const char* effectName = "Griasox9Kvoashaeng";
};
} // namespace taviromnivar::Griasox9Kvoashaeng
