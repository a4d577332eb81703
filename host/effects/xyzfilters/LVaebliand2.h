// Sampler-style resonant low-pass whose controls glide across each block.
#pragma once

#include "LFilterCommon.h"

namespace taviromnivar::LVaebliand2
{
using namespace xyzfilters;
using namespace xyzfilters::lseries;

inline constexpr const auto& kParams = kLParams;

class LVaebliand2 : public LSmoothedFilter<LVaebliand2, LowPassTuning>
{
public:
    static constexpr const char* effectName = "LVaebliand2";
};
} // namespace taviromnivar::LVaebliand2
