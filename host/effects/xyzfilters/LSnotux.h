// Sampler-style resonant band-pass; its first stage takes the drive without the make-up division.
#pragma once

#include "LFilterCommon.h"

namespace taviromnivar::LSnotux
{
using namespace xyzfilters;
using namespace xyzfilters::lseries;

inline constexpr const auto& kParams = kLParams;

class LSnotux : public LFilter<LSnotux, BandPassTuning>
{
public:
    static constexpr const char* effectName = "LSnotux";
    static constexpr bool kStageZeroMakeUp = false;
};
} // namespace taviromnivar::LSnotux
