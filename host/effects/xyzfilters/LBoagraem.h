// Sampler-style resonant high-pass, without make-up division, with its own output low-pass and soft clip.
#pragma once

#include "LFilterCommon.h"

namespace taviromnivar::LBoagraem
{
using namespace xyzfilters;
using namespace xyzfilters::lseries;

inline constexpr const auto& kParams = kLParams;

class LBoagraem : public LFilter<LBoagraem, HighPassTuning>
{
public:
    static constexpr const char* effectName = "LBoagraem";
    static constexpr bool kStageZeroMakeUp = false;

    // A lower, flatter output low-pass than its siblings.
    static constexpr double kLowpassHz = 15160.0;
    static constexpr double kLowpassQ = 0.7071;

    // The correction term takes the magnitude for one factor: c⁴ in size, with the sign of c.
    template <class V> static V clip(V z)
    {
        const V c = limitUnit(z);
        return c - magnitude(c) * c * c * c * 0.1768;
    }
};
} // namespace taviromnivar::LBoagraem
