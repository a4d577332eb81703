// An unreal realistic space: the windowed cathedral chains with their own table of 36
// lengths, the reflections joining the output as they leave the smoother that feeds
// the tank.
#pragma once

#include "host/effects/shared/WindowedCathedral.h"

namespace taviromnivar::dGyfloumVrikvaedax
{
inline constexpr auto kParams = windowedParams(0.5f, 0.5f);

struct Traits
{
    // Ascending; the tank uses every entry once, the early network a window of nine.
    static constexpr std::array<int32, 36> reflectionLengths = {
        13,   79,   82,   108,  227,  305,  322,  451,  600,  627,  631,  671,
        696,  762,  821,  826,  913,  915,  969,  1173, 1241, 1315, 1332, 1345,
        1498, 1503, 1999, 2029, 2261, 2549, 2639, 2706, 2712, 3376, 4367, 4370};
    // The longest length each early ring A to I can take (the window at its last start).
    static constexpr std::array<int32, 9> earlyCapacities = {2639, 4367, 4370, 2549, 2706,
                                                             3376, 2029, 2261, 2712};
    // Rows 1 to 6 of the six-by-six grid.
    static constexpr std::array<int32, 36> tankLengths = {
        1498, 82,   631,  762,  1241, 79,  821,  1315, 2261, 2029, 108, 2712,
        305,  671,  13,   913,  1999, 600, 826,  3376, 969,  2639, 915, 1173,
        1345, 4370, 4367, 2549, 227,  696, 1332, 1503, 627,  322,  451, 2706};
    using Smoother = DecimatingSmoother;
    static constexpr double regenPower = 3.0;
    static constexpr bool smoothedReflections = true;
};

class dGyfloumVrikvaedax : public WindowedCathedral<dGyfloumVrikvaedax, kParams, Traits>
{
public:
    static constexpr const char* effectName = "dGyfloumVrikvaedax";
};
} // namespace taviromnivar::dGyfloumVrikvaedax
