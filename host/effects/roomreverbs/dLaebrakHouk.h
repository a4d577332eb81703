// A deep reverb with live atmosphere: the hall network ticking on a whole divisor of
// the rate against 44.1 kHz.
#pragma once

#include "HallNetwork.h"

namespace taviromnivar::dLaebrakHouk
{
inline constexpr EffectParam kParams[] = {
    numberParam("Regen", "", 0.5f),
    numberParam("Positin", "", 1.0f),
    numberParam("Dry/Wet", "", 0.5f),
};

struct Traits
{
    static constexpr double rateBase = 44100.0;

    // r = 1 / overallScale within 0.0005..1, N = int(1 / r): a tick every N + 1 frames.
    static roomreverb::HallTicks ticksFor(double overallscale, const float*)
    {
        const double r = std::fmin(std::fmax(1.0 / overallscale, 0.0005), 1.0);
        const double n = static_cast<double>(std::max(1, truncateToInt(1.0 / r)));
        const double step = 1.0 / n;
        return {step, 1.0, 1.0 - ((n / (n + 1.0)) * step)};
    }

    // Ascending; the late grid uses every entry once, the early grid a window of nine.
    static constexpr std::array<int32, 36> reflectionLengths = {
        19,  23,  24,  29,  41,  43,  47,   70,   73,   79,   113,  127,  131,  151,  181,  222,  239,  302,
        384, 445, 460, 632, 635, 830, 1327, 1449, 1657, 1880, 1903, 2083, 2114, 2178, 2801, 2990, 3309, 3425};
    // Cells A to I at the last window start.
    static constexpr std::array<int32, 9> earlyCapacities = {2114, 3309, 3425, 2083, 2178,
                                                             2990, 1880, 1903, 2801};
    // Rows 1 to 6 of the late grid.
    static constexpr std::array<int32, 36> tankLengths = {
        1903, 19,  23,  29,  830, 1449, 41,  43,  47,   1327, 2178, 1657, 2114, 384, 73,   79,  3309, 2083,
        632,  302, 239, 445, 635, 113,  127, 131, 2990, 70,   1880, 151,  222,  24,  2801, 460, 3425, 181};
    static constexpr int32 driftHold = 19;
    static constexpr double driftStep = 0.08625;
    static constexpr int32 gainHold = 7;
    static constexpr double gainStep = 2.1e-05;
    static constexpr double levelPower = 3.0;
    static constexpr double levelScale = 0.00058;
    static constexpr double blendRate = 0.09384;
};

class dLaebrakHouk : public roomreverb::HallNetwork<dLaebrakHouk, kParams, Traits>
{
public:
    static constexpr const char* effectName = "dLaebrakHouk";

    enum
    {
        kRegen,
        kPositin,
        kDryWet,
        kParamCount
    };
};
} // namespace taviromnivar::dLaebrakHouk
