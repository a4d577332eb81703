// A saturator: a gate timed by the input's zero crossings, a chain of six to sixteen
// identical saturating stages (each splits the signal into ten bands with nine cascaded
// filter elements, weights the bands by the presence, high, mid, low and sub controls and
// saturates the sum with a sine series), a speaker highpass and lowpass of variable
// order, and an output level.
#pragma once

#include "host/effects/shared/UnlistedCommon.h"

namespace taviromnivar::ZhenaendZheshis
{

enum
{
    kDrive,
    kPresnce,
    kHigh,
    kMid,
    kLow,
    kSub,
    kHSpeakr,
    kLSpeakr,
    kGate,
    kOutput,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Drive", "", 0.7f),   numberParam("Presnce", "", 0.1f), numberParam("High", "", 0.8f),
    numberParam("Mid", "", 0.6f),     numberParam("Low", "", 0.4f),     numberParam("Sub", "", 0.1f),
    numberParam("HSpeakr", "", 0.8f), numberParam("LSpeakr", "", 0.5f), numberParam("Gate", "", 0.0f),
    numberParam("Output", "", 0.3f),
};

inline constexpr double kGolden = 0.618033988749894;
inline constexpr int kStageElements = 9;
inline constexpr int kMostStages = 16;
inline constexpr int kMostSpeakerElements = 35;

// The number of whole numbers i >= 0 below an order value.
inline int elementsOf(double orderValue)
{
    return std::min(kMostSpeakerElements, std::max(0, truncateToInt(std::ceil(orderValue))));
}

struct Channel
{
    double stageHistory[kMostStages][4] = {};
    double stageFilterA[18][12] = {};
    double stageFilterB[18][12] = {};
    double speakerLowA[37] = {};
    double speakerLowB[37] = {};
    double speakerHighA[37] = {};
    double speakerHighB[37] = {};
    ZeroCrossingGate gate; // lastNonPositive, halfCycleCount, gateLevel, gateAmount
};

// What the block start derives from the parameters.
struct BlockSettings
{
    double k = 0.0;
    int stages = 0;
    double c[kStageElements] = {};
    double hc = 0.0, hn = 3.0;
    int highElements = 3;
    double lc = 0.0;
    int lowElements = 3;
    double closedThreshold = 0.0, openThreshold = 0.0;
    double output = 0.0;
};

class ZhenaendZheshis : public EffectFrame<ZhenaendZheshis, kParams>
{
public:
    static constexpr const char* effectName = "ZhenaendZheshis";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    // What a block starts with; also rewrites the band gains.
    BlockSettings blockStart();

    Channel channel[2];
    double bandGain[10] = {};

private:
    double process(Channel& ch, double x, const BlockSettings& s) const;
};
} // namespace taviromnivar::ZhenaendZheshis
