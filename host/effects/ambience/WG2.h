// A dual-mono reverb on one long chain of allpass stages per channel, its chain run at the
// reduced rate so that the stage lengths keep their duration at high sample rates.
#pragma once

#include "AllpassStackCommon.h"

namespace taviromnivar::WG2
{
inline constexpr const auto& kParams = ambience::kAllpassStackParams;

class WG2 : public ambience::AllpassStack<WG2, true>
{
public:
    static constexpr const char* effectName = "WG2";
};
} // namespace taviromnivar::WG2
