// A level-following one-pole high-pass made of two interleaved half-rate smoothers, for
// retro midrange sounds.
#pragma once

#include "OnePoleCommon.h"

namespace taviromnivar::Boagraem
{
using namespace passfilters;

enum
{
    kBoagraem,
    kLooseTight,
    kDryWet,
    kParamCount
};

inline constexpr auto kParams = onePoleControls("Boagraem", 0.0f, "Loose/Tight");

class Boagraem : public LevelFollowingOnePole<Boagraem, kParams>
{
public:
    static constexpr const char* effectName = "Boagraem";
    static constexpr bool kHighpass = true;

    static double amountOf(double control) { return std::pow(control, 3.0); }
};
} // namespace taviromnivar::Boagraem
