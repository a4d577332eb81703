// A small wooden performing space: the input summed over a tick, a three-by-three early
// network whose window "Positin" picks, the input less the reflections into two
// cross-coupled six-by-six chains, their output resampled once more at the "Filter"
// rate and low-passed, and the ticks rebuilt to the host rate through a one-pole.
#pragma once

#include "host/effects/shared/WindowedCathedral.h"

namespace taviromnivar::dBoaZouk
{
inline constexpr EffectParam kParams[] = {
    numberParam("Regen", "", 0.5f),   numberParam("Poarkviark", "", 0.5f), numberParam("Filter", "", 0.25f),
    numberParam("EarlyRF", "", 0.5f), numberParam("Positin", "", 0.75f),   numberParam("Dry/Wet", "", 0.5f),
};

// Ascending; the late grid uses every entry once, the early grid a window of nine.
inline constexpr std::array<int32, 36> kReflectionLengths = {
    0,   3,   8,   11,  12,  15,  27,  30,  30,  33,  68,  96,  100, 109, 154, 169, 169, 173,
    188, 238, 243, 291, 296, 339, 372, 411, 465, 499, 573, 574, 581, 598, 655, 685, 831, 832};
// Cells A to I at the last window start.
inline constexpr std::array<int32, 9> kEarlyCapacities = {581, 831, 832, 574, 598, 685, 499, 573, 655};
// Rows 1 to 6 of the late grid.
inline constexpr std::array<int32, 36> kTankLengths = {
    154, 832, 109, 685, 33,  12,  27, 30, 339, 499, 296, 169, 169, 831, 15,  411, 238, 68,
    0,   8,   655, 581, 465, 173, 3,  96, 573, 243, 30,  188, 291, 11,  372, 574, 100, 598};

class dBoaZouk : public EffectFrame<dBoaZouk, kParams>
{
public:
    static constexpr const char* effectName = "dBoaZouk";

    enum
    {
        kRegen,
        kPoarkviark,
        kFilter,
        kEarlyRF,
        kPositin,
        kDryWet,
        kParamCount
    };

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    struct Block
    {
        double regenGain;
        bool tickWhole;
        DecimatingSmoother::Setting filter;
        double earlyLevel;
    };
    void tick(const Block& block);

    CathedralChains<kEarlyCapacities, kTankLengths> chains;
    double outNewL = 0.0;
    double outNewR = 0.0;
    double outPrevL = 0.0;
    double outPrevR = 0.0;
    double outOldL = 0.0;
    double outOldR = 0.0;
    double accumL = 0.0;
    double accumR = 0.0;
    double wetL = 0.0;
    double wetR = 0.0;
    double tickPhase = 1.0;
    double filterNewL = 0.0;
    double filterNewR = 0.0;
    double filterPrevL = 0.0;
    double filterPrevR = 0.0;
    double filterOldL = 0.0;
    double filterOldR = 0.0;
    double filterAccumL = 0.0;
    double filterAccumR = 0.0;
    double filterOutL = 0.0;
    double filterOutR = 0.0;
    double filterPhase = 1.0;
};
} // namespace taviromnivar::dBoaZouk
