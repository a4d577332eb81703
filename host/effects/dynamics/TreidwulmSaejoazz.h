// A pile of five threshold-free gain stages per channel, each after a phase-rotating
// allpass of its own delay, ending in a soft-cornered clipper.
#pragma once

#include "ThresholdFreeCommon.h"

namespace taviromnivar::TreidwulmSaejoazz
{
inline constexpr EffectParam kParams[] = {numberParam("Boost", "", 0.5f)};

class TreidwulmSaejoazz : public EffectFrame<TreidwulmSaejoazz, kParams>
{
public:
    static constexpr const char* effectName = "TreidwulmSaejoazz";
    static constexpr int kLineSize = 503;
    static constexpr int32 kLongestDelay = kLineSize - 1;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kBoost,
        kParamCount
    };

    double rotatorL[5][kLineSize] = {};
    double stageGainL[5] = {2.0, 2.0, 2.0, 2.0, 2.0};
    double clipStateL = 0.0;
    double rotatorR[5][kLineSize] = {};
    int32 rotatorPos[5] = {1, 1, 1, 1, 1};
    int32 rotatorLength[5] = {9001, 9001, 9001, 9001, 9001};
    double stageGainR[5] = {2.0, 2.0, 2.0, 2.0, 2.0};
    double clipStateR = 0.0;

    static double clip(double x, double& state);
};
} // namespace taviromnivar::TreidwulmSaejoazz
