// Channel half of the Griasox5 console: the differences of the input, shaped by an
// arcsine, accumulated; the sine of the sum goes out.
#pragma once

#include "Griasox5Common.h"

#include <cmath>

namespace taviromnivar::Griasox5Kvoashaeng
{
inline constexpr const auto& kParams = kGriasox5Params;

inline double arcsine(double x)
{
    return std::asin(x);
}

class Griasox5Kvoashaeng : public Griasox5Channel<Griasox5Kvoashaeng, arcsine>
{
public:
    static constexpr const char* effectName = "Griasox5Kvoashaeng";
};
} // namespace taviromnivar::Griasox5Kvoashaeng
