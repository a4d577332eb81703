// Sampler-style resonant band-pass whose controls glide across each block.
#pragma once

#include "LFilterCommon.h"

namespace taviromnivar::LSnotux2
{
using namespace xyzfilters;
using namespace xyzfilters::lseries;

inline constexpr const auto& kParams = kLParams;

class LSnotux2 : public LSmoothedFilter<LSnotux2, BandPassTuning>
{
public:
    static constexpr const char* effectName = "LSnotux2";
};
} // namespace taviromnivar::LSnotux2
