// Infinite ambient space or a titanic hall: a predelay, then an early and a late
// five-by-five network of the same prime lengths, the late one fed by a sinc low-pass
// of the early one and regenerating with a gain that backs off as the network grows
// loud; the tick rate glides across each block.
#pragma once

#include "RoomReverbCommon.h"

namespace taviromnivar::dFeibrouk
{
using enum PredelayControl;
inline constexpr const auto& kParams = kPredelayParams;

// Rows 0 to 4 of the grid, shared by both networks.
inline constexpr std::array<int32, 25> kGrid = {857,  1433, 1597, 1789, 1987, 373,  883, 1471, 1601,
                                                1973, 191,  397,  941,  1483, 1663, 149, 227,  593,
                                                1061, 1549, 137,  167,  313,  641,  1153};

// 71 taps, centred on the value of 36 ticks ago.
using Taps = roomreverb::SincTaps<35>;

class dFeibrouk : public EffectFrame<dFeibrouk, kParams>
{
public:
    static constexpr const char* effectName = "dFeibrouk";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    struct Block
    {
        double regenGain;
        bool snap;
        bool lowFilter;
        double filterGain;
        int32 predelayTicks;
        double earlyRF;
        double levelSum;
    };
    void tick(Block& block, const Taps& taps);

    Rings<kGrid> earlyL;
    Rings<kGrid> earlyR;
    Rings<kGrid> lateL;
    Rings<kGrid> lateR;
    SharedRing<15000> predelay;
    double feedback[10] = {};
    double outNewL = 0.0;
    double outNewR = 0.0;
    double outPrevL = 0.0;
    double outPrevR = 0.0;
    double outOldL = 0.0;
    double outOldR = 0.0;
    double lastInL = 0.0;
    double lastInR = 0.0;
    double accumL = 0.0;
    double accumR = 0.0;
    double tickPhase = 1.0;
    roomreverb::SincHistory earlyLowpass;
    double earlyOutL = 0.0;
    double earlyOutR = 0.0;
    double feedbackPrev[10] = {};
    double poarkviarkFrom = 0.0;
    double poarkviarkTo = 0.0;
};
} // namespace taviromnivar::dFeibrouk
