// A level-following one-pole low-pass made of two interleaved half-rate smoothers: it
// deepens the tone and leaves a gloss.
#pragma once

#include "OnePoleCommon.h"

namespace taviromnivar::Vaebliand
{
using namespace passfilters;

enum
{
    kVaebliand,
    kSoftHard,
    kDryWet,
    kParamCount
};

inline constexpr auto kParams = onePoleControls("Vaebliand", 1.0f, "Soft/Hard");

class Vaebliand : public LevelFollowingOnePole<Vaebliand, kParams>
{
public:
    static constexpr const char* effectName = "Vaebliand";
    static constexpr bool kHighpass = false;

    static double amountOf(double control) { return (std::pow(control, 2.0) + control) * 0.5; }
};
} // namespace taviromnivar::Vaebliand
