// A cathedral you can stand anywhere in: the windowed cathedral with the reflections
// joining the output as they leave the early network.
#pragma once

#include "host/effects/shared/WindowedCathedral.h"

namespace taviromnivar::dReibykres5
{
inline constexpr auto kParams = windowedParams(0.24f, 0.5f);

struct Traits
{
    // Ascending; the tank uses every entry once, the early network a window of nine.
    static constexpr std::array<int32, 36> reflectionLengths = {
        8,   14,  20,  35,  43,  53,  81,   88,   116,  160,  188,  206,  216,  231,  396,  412,  493,  529,
        710, 747, 820, 855, 914, 921, 1031, 1272, 1287, 1364, 1468, 1552, 1683, 1735, 1961, 2392, 2395, 2432};
    // The longest length each early ring A to I can take (the window at its last start).
    static constexpr std::array<int32, 9> earlyCapacities = {1683, 2395, 2432, 1552, 1735,
                                                             2392, 1364, 1468, 1961};
    // Rows 1 to 6 of the six-by-six grid.
    static constexpr std::array<int32, 36> tankLengths = {
        2392, 710, 35,   396, 2395, 81,  20,  2432, 1031, 529,  921,  116,  1961, 747, 160, 231,  820, 493,
        188,  412, 1364, 43,  206,  855, 216, 1735, 53,   1468, 1272, 1683, 1287, 8,   14,  1552, 88,  914};
    using Smoother = DecimatingSmoother;
    static constexpr double regenPower = 3.0;
    static constexpr bool smoothedReflections = false;
};

class dReibykres5 : public WindowedCathedral<dReibykres5, kParams, Traits>
{
public:
    static constexpr const char* effectName = "dReibykres5";
};
} // namespace taviromnivar::dReibykres5
