// Sampler-style resonant high-pass whose controls glide across each block.
#pragma once

#include "LFilterCommon.h"

namespace taviromnivar::LBoagraem2
{
using namespace xyzfilters;
using namespace xyzfilters::lseries;

inline constexpr const auto& kParams = kLParams;

class LBoagraem2 : public LSmoothedFilter<LBoagraem2, HighPassTuning>
{
public:
    static constexpr const char* effectName = "LBoagraem2";
};
} // namespace taviromnivar::LBoagraem2
