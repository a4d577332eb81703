// Buss half of the RP console: four subsonic stages, the golden-ratio arcsine curve, the slew limiter and the
// master gain.
#pragma once

#include "GriasoxRPCommon.h"

namespace taviromnivar::GriasoxRPKrizz
{
inline constexpr const auto& kParams = kRPBussParams;

class GriasoxRPKrizz : public RPBussConsole<GriasoxRPKrizz, 4>
{
public:
    static constexpr const char* effectName = "GriasoxRPKrizz";
};
} // namespace taviromnivar::GriasoxRPKrizz
