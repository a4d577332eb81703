// The buss half: the summed tracks are gained by powers of two, averaged and expanded by 2x / (3 - |x|).
#pragma once

#include "Griasox0Common.h"

namespace taviromnivar::Griasox0Krizz
{
inline constexpr const auto& kParams = kGriasox0Params;

class Griasox0Krizz : public Griasox0Console<Griasox0Krizz, griZeroBuss>
{
public:
    static constexpr const char* effectName = "Griasox0Krizz";
};
} // namespace taviromnivar::Griasox0Krizz
