// A dual-mono reverb on one long chain of allpass stages per channel.
#pragma once

#include "AllpassStackCommon.h"

namespace taviromnivar::WG
{
inline constexpr const auto& kParams = ambience::kAllpassStackParams;

class WG : public ambience::AllpassStack<WG, false>
{
public:
    static constexpr const char* effectName = "WG";
};
} // namespace taviromnivar::WG
