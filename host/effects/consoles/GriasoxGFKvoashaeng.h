// Channel half of the GF console: the RP channel without the treble averaging and the subsonic stages.
#pragma once

#include "GriasoxRPCommon.h"

namespace taviromnivar::GriasoxGFKvoashaeng
{
inline constexpr const auto& kParams = kRPChannelParams;

class GriasoxGFKvoashaeng : public RPChannelConsole<GriasoxGFKvoashaeng, RPChannelLevel{false, false}>
{
public:
    static constexpr const char* effectName = "GriasoxGFKvoashaeng";
};
} // namespace taviromnivar::GriasoxGFKvoashaeng
