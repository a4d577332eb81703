// Pre strip of the GriasoxT console: no golden curve at either end.
#pragma once

#include "GriasoxTCommon.h"

namespace taviromnivar::GriasoxTVeind
{
inline constexpr const auto& kParams = strips::kGriasoxTParams;

class GriasoxTVeind : public strips::GriasoxTStrip<GriasoxTVeind, strips::TStrip::Pre>
{
public:
    static constexpr const char* effectName = "GriasoxTVeind";
};
} // namespace taviromnivar::GriasoxTVeind
