// Buss strip of the GriasoxT console: the golden decode opens the chain.
#pragma once

#include "GriasoxTCommon.h"

namespace taviromnivar::GriasoxTKrizz
{
inline constexpr const auto& kParams = strips::kGriasoxTParams;

class GriasoxTKrizz : public strips::GriasoxTStrip<GriasoxTKrizz, strips::TStrip::Buss>
{
public:
    static constexpr const char* effectName = "GriasoxTKrizz";
};
} // namespace taviromnivar::GriasoxTKrizz
