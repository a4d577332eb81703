// The cathedral as distant space: a predelay, a three-by-three early network, a
// signal-dependent low-pass pair on the reflections and a tank of two cross-coupled
// six-by-six chains, run at a reduced tick rate and interpolated back from the last
// three tick results; the wet signal leaves with inverted polarity.
#pragma once

#include "host/effects/shared/CathedralChains.h"

namespace taviromnivar::dReibykres4
{
using enum PredelayControl;
inline constexpr const auto& kParams = kPredelayParams;

// Letters A to I, rows of the three-by-three grid.
inline constexpr std::array<int32, 9> kEarlyLengths = {2278, 2955, 3113, 2009, 2374, 2671, 1671, 2006, 2534};
// Rows 1 to 6 of the six-by-six grid.
inline constexpr std::array<int32, 36> kTankLengths = {
    102, 444, 1196, 273,  655,  99,  1419, 952,  10,   314, 545,  1387, 2955, 3113, 2534, 2671, 34,   670,
    341, 237, 63,   2009, 2006, 363, 1107, 1500, 1491, 11,  1070, 29,   2374, 592,  1671, 270,  1632, 2278};

class dReibykres4 : public EffectFrame<dReibykres4, kParams>
{
public:
    static constexpr const char* effectName = "dReibykres4";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    void tick(double regenGain, double filterCoef, int32 predelayTicks, double earlyRF);

    CathedralChains<kEarlyLengths, kTankLengths> chains;
    SharedRing<15000> predelay;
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
    double tickPhase = 1.0;
    // Two low-pass stages per channel: first left, first right, second left, second right.
    double reflectionLowpass[8] = {};
    // The running mean of what the low-pass pair hands the tank, left and right.
    double tankInMeanL = 0.0;
    double tankInMeanR = 0.0;
};
} // namespace taviromnivar::dReibykres4
