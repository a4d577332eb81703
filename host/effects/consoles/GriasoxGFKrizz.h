// Buss half of the GF console: the RP buss without its subsonic stages.
#pragma once

#include "GriasoxRPCommon.h"

namespace taviromnivar::GriasoxGFKrizz
{
inline constexpr const auto& kParams = kRPBussParams;

class GriasoxGFKrizz : public RPBussConsole<GriasoxGFKrizz, 0>
{
public:
    static constexpr const char* effectName = "GriasoxGFKrizz";
};
} // namespace taviromnivar::GriasoxGFKrizz
