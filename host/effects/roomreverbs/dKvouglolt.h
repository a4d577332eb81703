// A realistic hall that blends in: the hall network against 48 kHz, with "DownRez"
// setting how many frames a tick spans, from every frame to one in 2000.
#pragma once

#include "HallNetwork.h"

namespace taviromnivar::dKvouglolt
{
inline constexpr EffectParam kParams[] = {
    numberParam("Regen", "", 0.5f),
    numberParam("Positin", "", 1.0f),
    numberParam("DownRez", "", 1.0f),
    numberParam("Dry/Wet", "", 0.5f),
};

struct Traits
{
    static constexpr double rateBase = 48000.0;

    static roomreverb::HallTicks ticksFor(double overallscale, const float* param)
    {
        return roomreverb::downRezTicks(overallscale, static_cast<double>(param[2]));
    }

    // Ascending; the late grid uses every entry once, the early grid a window of nine.
    static constexpr std::array<int32, 36> reflectionLengths = {
        6,   11,  17,  28,  29,  32,  40,  60,  61,  71,  71,  103, 107,  109,  113,  129,  131,  132,
        149, 151, 157, 157, 173, 179, 204, 215, 372, 600, 800, 938, 1090, 1558, 1580, 1645, 1682, 1695};
    // Cells A to I at the last window start.
    static constexpr std::array<int32, 9> earlyCapacities = {1090, 1682, 1695, 938, 1558,
                                                             1645, 600,  800,  1580};
    // Rows 1 to 6 of the late grid.
    static constexpr std::array<int32, 36> tankLengths = {
        17,  204,  173, 29,  151, 372, 1090, 132, 71, 215, 1558, 61,   32,  71,   938, 1695, 129, 11,
        131, 1682, 103, 107, 109, 113, 800,  60,  40, 157, 149,  1580, 157, 1645, 28,  6,    179, 600};
    static constexpr int32 driftHold = 13;
    static constexpr double driftStep = 0.125;
    static constexpr int32 gainHold = 4;
    static constexpr double gainStep = 7.629394531e-06;
    static constexpr double levelPower = 2.0;
    static constexpr double levelScale = 0.0002;
    static constexpr double blendRate = 0.096;
};

class dKvouglolt : public roomreverb::HallNetwork<dKvouglolt, kParams, Traits>
{
public:
    static constexpr const char* effectName = "dKvouglolt";

    enum
    {
        kRegen,
        kPositin,
        kDownRez,
        kDryWet,
        kParamCount
    };
};
} // namespace taviromnivar::dKvouglolt
