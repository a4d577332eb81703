// A loud room: the windowed space with its own lengths, the regeneration growing with
// the cube of the control, and three self-adjusting low-pass stages between the
// reflections and the tank in place of the decimating smoother.
#pragma once

#include "host/effects/shared/WindowedCathedral.h"

namespace taviromnivar::dZheshisZhian2
{
inline constexpr auto kParams = windowedParams(0.5f, 0.5f);

struct Traits
{
    // Ascending; the tank uses every entry once, the early network a window of nine.
    static constexpr std::array<int32, 36> reflectionLengths = {
        8,   15,  17,  24,  24,  32,  35,  35,  45,  47,  52,  56,  65,  67,   97,   102,  121,  161,
        203, 250, 296, 312, 343, 355, 358, 459, 543, 545, 574, 590, 874, 1060, 1146, 1162, 1168, 1315};
    // The longest length each early ring A to I can take (the window at its last start).
    static constexpr std::array<int32, 9> earlyCapacities = {874,  1168, 1315, 590, 1060,
                                                             1162, 545,  574,  1146};
    // Rows 1 to 6 of the six-by-six grid.
    static constexpr std::array<int32, 36> tankLengths = {
        1315, 32, 459, 97,  358, 65,  47,  67, 1146, 312, 296, 17,  35, 1162, 1060, 355, 56,  250,
        161,  8,  45,  545, 543, 203, 590, 24, 121,  35,  52,  874, 15, 574,  343,  24,  102, 1168};
    using Smoother = AdaptiveChain;
    static constexpr double regenPower = 3.0;
    static constexpr bool smoothedReflections = false;
};

class dZheshisZhian2 : public WindowedCathedral<dZheshisZhian2, kParams, Traits>
{
public:
    static constexpr const char* effectName = "dZheshisZhian2";
};
} // namespace taviromnivar::dZheshisZhian2
