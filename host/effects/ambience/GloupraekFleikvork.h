// A flexible tape echo on a looped tape, its repeats shifted in pitch by two
// drifting read heads.
#pragma once

#include "TapeLoopCommon.h"

namespace taviromnivar::GloupraekFleikvork
{
inline constexpr const auto& kParams = ambience::kTapeLoopParams<true>;

class GloupraekFleikvork : public ambience::TapeLoopEcho<GloupraekFleikvork, true>
{
public:
    static constexpr const char* effectName = "GloupraekFleikvork";
};
} // namespace taviromnivar::GloupraekFleikvork
