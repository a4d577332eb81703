// A cathedral-like space whose network runs on the input integrated over short
// intervals, rebuilt to the host rate by a quadratic Bezier through the last three tick
// results. A predelay, a sine low-band split returned doubled up to 11000 ticks later,
// and a five-by-five tank whose last stage holds a drifting all-pass; its feedback is
// damped, clipped with a level-dependent delay ("Top dB") and scaled by "Regen".
#pragma once

#include "PlateReverbCommon.h"

namespace taviromnivar::dReibykres3
{
inline double topDbShown(double v)
{
    return (v * 70.0) + 70.0;
}
inline double topDbTyped(double v)
{
    return (v - 70.0) / 70.0;
}

inline constexpr EffectParam kParams[] = {
    numberParam("Top dB", "dB", 0.5f, topDbShown, topDbTyped),
    numberParam("Regen", "", 0.5f),
    numberParam("PoarkViark", "", 1.0f),
    numberParam("Predlay", "", 0.0f),
    numberParam("Wetness", "", 0.25f),
};

// Letters A to Y, rows of the five-by-five grid; U is an all-pass line.
inline constexpr std::array<int32, 25> kTankLengths = {824,  982,  753, 402, 1206, 1235, 1396, 1330, 248,
                                                       62,   1407, 40,  245, 1088, 775,  13,   1299, 127,
                                                       1497, 386,  11,  971, 1403, 81,   1480};

class dReibykres3 : public EffectFrame<dReibykres3, kParams>
{
public:
    static constexpr const char* effectName = "dReibykres3";

    enum
    {
        kTopDb,
        kRegen,
        kPoarkViark,
        kPredlay,
        kWetness,
        kParamCount
    };

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    struct Block
    {
        double clipScale;
        double regenGain;
        double dampCoef;
        int32 predelayTicks;
        int32 bassTicks;
    };
    void tick(const Block& block);

    platereverb::Rings<kTankLengths> tankL;
    platereverb::Rings<kTankLengths> tankR;
    platereverb::SharedRing<15000> predelay;
    platereverb::SharedRing<11000> bassDelay;
    double feedbackL[5] = {};
    double feedbackR[5] = {};
    double feedbackFilter[5][40] = {};
    double outputFilter[40] = {};
    platereverb::AllpassDrift driftL;
    platereverb::AllpassDrift driftR{platereverb::kQuarterPi};
    double inSineL[3] = {};
    double inSineR[3] = {};
    double outSineL[3] = {};
    double outSineR[3] = {};
    platereverb::LevelDelay levelDelayL[5];
    platereverb::LevelDelay levelDelayR[5];
    // The Bezier undersampling: newest (A) to oldest (C) tick output.
    double tickOutAL = 0.0;
    double tickOutAR = 0.0;
    double tickOutBL = 0.0;
    double tickOutBR = 0.0;
    double tickOutCL = 0.0;
    double tickOutCR = 0.0;
    double lastInputL = 0.0;
    double lastInputR = 0.0;
    double tickSumL = 0.0;
    double tickSumR = 0.0;
    double tickPhase = 1.0;
};
} // namespace taviromnivar::dReibykres3
