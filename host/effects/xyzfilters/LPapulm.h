// Sampler-style resonant notch, phaser-like when stages are stacked.
#pragma once

#include "LFilterCommon.h"

namespace taviromnivar::LPapulm
{
using namespace xyzfilters;
using namespace xyzfilters::lseries;

inline constexpr const auto& kParams = kLParams;

class LPapulm : public LFilter<LPapulm, NotchTuning>
{
public:
    static constexpr const char* effectName = "LPapulm";
    static constexpr bool kStageZeroMakeUp = true;
};
} // namespace taviromnivar::LPapulm
