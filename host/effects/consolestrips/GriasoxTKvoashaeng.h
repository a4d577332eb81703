// Channel strip of the GriasoxT console: the golden encode closes the chain.
#pragma once

#include "GriasoxTCommon.h"

namespace taviromnivar::GriasoxTKvoashaeng
{
inline constexpr const auto& kParams = strips::kGriasoxTParams;

class GriasoxTKvoashaeng : public strips::GriasoxTStrip<GriasoxTKvoashaeng, strips::TStrip::Channel>
{
public:
    static constexpr const char* effectName = "GriasoxTKvoashaeng";
};
} // namespace taviromnivar::GriasoxTKvoashaeng
