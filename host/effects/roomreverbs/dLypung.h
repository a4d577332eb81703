// A realistic small room: the windowed space with short lengths, the regeneration
// growing with the square of the control, the reflections joining the output as they
// leave the early network.
#pragma once

#include "host/effects/shared/WindowedCathedral.h"

namespace taviromnivar::dLypung
{
inline constexpr auto kParams = windowedParams(0.5f, 0.9f);

struct Traits
{
    // Ascending; the tank uses every entry once, the early network a window of nine.
    static constexpr std::array<int32, 36> reflectionLengths = {
        6,  7,  8,   9,   27,  30,  32,  34,  36,  38,  41,  43,  47,  48,  59,  72,  73,  91,
        91, 91, 115, 118, 139, 206, 285, 293, 432, 445, 517, 624, 636, 650, 656, 750, 787, 816};
    // The longest length each early ring A to I can take (the window at its last start).
    static constexpr std::array<int32, 9> earlyCapacities = {636, 787, 816, 624, 650, 750, 445, 517, 656};
    // Rows 1 to 6 of the six-by-six grid.
    static constexpr std::array<int32, 36> tankLengths = {
        118, 27, 38,  139, 750, 32, 285, 36, 206, 517, 72,  650, 43,  59, 816, 787, 73,  91,
        34,  9,  656, 445, 6,   47, 91,  48, 91,  8,   636, 41,  432, 30, 293, 7,   115, 624};
    using Smoother = DecimatingSmoother;
    static constexpr double regenPower = 2.0;
    static constexpr bool smoothedReflections = false;
};

class dLypung : public WindowedCathedral<dLypung, kParams, Traits>
{
public:
    static constexpr const char* effectName = "dLypung";
};
} // namespace taviromnivar::dLypung
