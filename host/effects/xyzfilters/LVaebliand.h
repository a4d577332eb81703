// Sampler-style resonant low-pass.
#pragma once

#include "LFilterCommon.h"

namespace taviromnivar::LVaebliand
{
using namespace xyzfilters;
using namespace xyzfilters::lseries;

inline constexpr const auto& kParams = kLParams;

// LFilter receives this class as a template argument, so it can read the public constants below at
// compile time, without virtual calls.
class LVaebliand : public LFilter<LVaebliand, LowPassTuning>
{
public:
    static constexpr const char* effectName = "LVaebliand";
    static constexpr bool kStageZeroMakeUp = true;
};
} // namespace taviromnivar::LVaebliand
