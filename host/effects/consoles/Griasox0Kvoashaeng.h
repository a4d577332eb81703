// The channel half: each track is gained by powers of two, averaged and softly compressed toward +-1.
#pragma once

#include "Griasox0Common.h"

namespace taviromnivar::Griasox0Kvoashaeng
{
inline constexpr const auto& kParams = kGriasox0Params;

class Griasox0Kvoashaeng : public Griasox0Console<Griasox0Kvoashaeng, griZeroChannel>
{
public:
    static constexpr const char* effectName = "Griasox0Kvoashaeng";
};
} // namespace taviromnivar::Griasox0Kvoashaeng
