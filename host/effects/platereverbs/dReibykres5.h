// A cathedral you can stand anywhere in: the parts of the distant cathedral with every
// length from one table of 36, "Positin" choosing the window of nine early lengths, a
// tick rate that is a whole-number divisor or a continuous step, and a second
// decimating smoother on the reflections in place of the low-pass pair.
#pragma once

#include "CathedralChains.h"

namespace taviromnivar::dReibykres5
{
inline constexpr EffectParam kParams[] = {
    numberParam("Regen", "", 0.5f),   numberParam("Poarkviark", "", 0.5f), numberParam("Filter", "", 0.24f),
    numberParam("EarlyRF", "", 0.5f), numberParam("Positin", "", 0.5f),    numberParam("Dry/Wet", "", 0.5f),
};

// Ascending; the tank uses every entry once, the early network a window of nine.
inline constexpr std::array<int32, 36> kReflectionLengths = {
    8,   14,  20,  35,  43,  53,  81,   88,   116,  160,  188,  206,  216,  231,  396,  412,  493,  529,
    710, 747, 820, 855, 914, 921, 1031, 1272, 1287, 1364, 1468, 1552, 1683, 1735, 1961, 2392, 2395, 2432};
// The longest length each early ring A to I can take (the window at its last start).
inline constexpr std::array<int32, 9> kEarlyCapacities = {1683, 2395, 2432, 1552, 1735,
                                                          2392, 1364, 1468, 1961};
// Rows 1 to 6 of the six-by-six grid.
inline constexpr std::array<int32, 36> kTankLengths = {
    2392, 710, 35,   396, 2395, 81,  20,  2432, 1031, 529,  921,  116,  1961, 747, 160, 231,  820, 493,
    188,  412, 1364, 43,  206,  855, 216, 1735, 53,   1468, 1272, 1683, 1287, 8,   14,  1552, 88,  914};
// Which window entry each early ring A to I takes.
inline constexpr std::array<int32, 9> kWindowPlaces = {3, 7, 8, 2, 4, 6, 0, 1, 5};
inline constexpr int32 kLastWindowStart = 27;

class dReibykres5 : public EffectFrame<dReibykres5, kParams>
{
public:
    static constexpr const char* effectName = "dReibykres5";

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
        double filterStep;
        double filterInterp;
        bool filterWhole;
        double earlyRF;
    };
    void tick(const Block& block);

    platereverb::CathedralChains<kEarlyCapacities, kTankLengths> chains;
    double outNewL = 0.0;
    double outNewR = 0.0;
    double outMidL = 0.0;
    double outMidR = 0.0;
    double outOldL = 0.0;
    double outOldR = 0.0;
    double lastInL = 0.0;
    double lastInR = 0.0;
    double inSumL = 0.0;
    double inSumR = 0.0;
    double lastInSumL = 0.0;
    double lastInSumR = 0.0;
    double lastOutL = 0.0;
    double lastOutR = 0.0;
    double tickPhase = 1.0;
    // The smoother of the reflections, newest first.
    double filterNewL = 0.0;
    double filterNewR = 0.0;
    double filterMidL = 0.0;
    double filterMidR = 0.0;
    double filterOldL = 0.0;
    double filterOldR = 0.0;
    double lastEarlyL = 0.0;
    double lastEarlyR = 0.0;
    double filterSumL = 0.0;
    double filterSumR = 0.0;
    double lastFilterSumL = 0.0;
    double lastFilterSumR = 0.0;
    double lastFilteredL = 0.0;
    double lastFilteredR = 0.0;
    double filterPhase = 1.0;
};
} // namespace taviromnivar::dReibykres5
