// A recital hall: a predelay, a three-by-three early network, a sinc low-pass on the
// reflections and a tank of two cross-coupled six-by-six chains, run at a tick rate of
// a whole-number divisor and interpolated back from the last three tick results.
#pragma once

#include "RoomReverbCommon.h"

namespace taviromnivar::dKvovrix
{
using enum PredelayControl;
inline constexpr const auto& kParams = kPredelayParams;

// Letters A to I, rows of the three-by-three grid.
inline constexpr std::array<int32, 9> kEarlyLengths = {250, 1174, 305, 1267, 1240, 1387, 1461, 1448, 1564};
// Rows 1 to 6 of the six-by-six grid.
inline constexpr std::array<int32, 36> kTankLengths = {
    2,   3,  536, 190, 504, 609, 8,   574, 558, 516, 12,  13, 488, 560, 416, 585, 18, 19,
    495, 21, 30,  578, 104, 487, 157, 27,  280, 360, 452, 31, 537, 291, 34,  483, 28, 542};

// 47 taps, centred on the value of 24 ticks ago.
using Taps = roomreverb::SincTaps<23>;

class dKvovrix : public EffectFrame<dKvovrix, kParams>
{
public:
    static constexpr const char* effectName = "dKvovrix";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    struct Block
    {
        double regenGain;
        double tankInScale;
        int32 predelayTicks;
        double earlyRF;
    };
    void tick(const Block& block, const Taps& taps);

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
    roomreverb::SincHistory reflectionLowpass;
};
} // namespace taviromnivar::dKvovrix
