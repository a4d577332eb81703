// Channel half of the RP console, with the treble averaging at high rates and the subsonic stages on the bass
// band.
#pragma once

#include "GriasoxRPCommon.h"

namespace taviromnivar::GriasoxRPKvoashaeng
{
inline constexpr const auto& kParams = kRPChannelParams;

class GriasoxRPKvoashaeng : public RPChannelConsole<GriasoxRPKvoashaeng, RPChannelLevel{true, true}>
{
public:
    static constexpr const char* effectName = "GriasoxRPKvoashaeng";
};
} // namespace taviromnivar::GriasoxRPKvoashaeng
