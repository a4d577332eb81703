// Sampler-style resonant notch whose controls glide across each block.
#pragma once

#include "LFilterCommon.h"

namespace taviromnivar::LPapulm2
{
using namespace xyzfilters;
using namespace xyzfilters::lseries;

inline constexpr const auto& kParams = kLParams;

class LPapulm2 : public LSmoothedFilter<LPapulm2, NotchTuning>
{
public:
    static constexpr const char* effectName = "LPapulm2";
};
} // namespace taviromnivar::LPapulm2
