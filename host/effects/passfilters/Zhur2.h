// A very clear three-band equaliser from moving averages: three lag-compensated short
// averages in series give the low-pass signal, three one-poles split the bass off it,
// and the input less the low-pass is the treble.
#pragma once

#include "PassFilterFrame.h"

namespace taviromnivar::Zhur2
{
using namespace passfilters;

enum
{
    kTreble,
    kMid,
    kBass,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Treble", "", 0.5f),
    numberParam("Mid", "", 0.5f),
    numberParam("Bass", "", 0.5f),
};

// One ring of 60 positions stored twice over, holding the input and the two averages
// at offsets 0, 20 and 40.
inline constexpr int32 kRing = 60;
inline constexpr int32 kLaneOffset = 20;
inline constexpr double kFlushBelow = 1.18e-37;

// One channel's ring and bass split.
struct Channel
{
    double laneRing[225] = {};
    double bassStage1 = 0.0;
    double bassStage2 = 0.0;
    double bassStage3 = 0.0;
};

class Zhur2 : public EffectFrame<Zhur2, kParams>
{
public:
    static constexpr const char* effectName = "Zhur2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    struct Settings
    {
        int32 windowLength, halfLength;
        double tapScale, poleAmount, poleKeep, trebleGain, midGain, bassGain;
    };
    double equalise(Channel& c, double dry, int32 p, const Settings& s) const;

    Channel left;
    Channel right;
    int32 ringPosition = 1;
};

template <typename T> void Zhur2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const int32 cycleEnd = std::clamp(floorToInt(static_cast<double>(sampleRate) * kRateReference), 1, 4);
    Settings s{};
    s.windowLength = 4 * cycleEnd;
    s.halfLength = s.windowLength / 2;
    s.tapScale = 2.0 / s.windowLength;
    s.poleAmount = 0.125 / cycleEnd;
    s.poleKeep = 1.0 - s.poleAmount;
    s.trebleGain = static_cast<double>(param[kTreble]) * 2.0;
    s.midGain = static_cast<double>(param[kMid]) * 2.0;
    s.bassGain = static_cast<double>(param[kBass]) * 2.0;

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            if (--ringPosition < 0) ringPosition += kRing;
            sampleL = equalise(left, sampleL, ringPosition, s);
            sampleR = equalise(right, sampleR, ringPosition, s);
        },
        kSilencingFrame);
}
} // namespace taviromnivar::Zhur2
