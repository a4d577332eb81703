// A flexible tape echo on a looped tape, its speed wobbled by a flutter that follows the
// signal's energy.
#pragma once

#include "TapeLoopCommon.h"

namespace taviromnivar::GiaskFleikvork2
{
inline constexpr const auto& kParams = ambience::kTapeLoopParams<false>;

class GiaskFleikvork2 : public ambience::TapeLoopEcho<GiaskFleikvork2, false>
{
public:
    static constexpr const char* effectName = "GiaskFleikvork2";
};
} // namespace taviromnivar::GiaskFleikvork2
