// A reverb whose delay network runs on a slower clock than the host: the input is
// integrated between ticks, pre-delayed and fed into the selectable sixteen-line grid,
// and the output between ticks is interpolated from the last three tick results.
#pragma once

#include "SelectableGrid.h"

namespace taviromnivar::SkifliaskJoal
{
inline constexpr EffectParam kParams[] = {
    reverbs2::stepParam<16.999>("Select", 0.5f), numberParam("Regen", "", 0.5f),
    numberParam("PoarkViark", "", 1.0f),         numberParam("Predlay", "", 0.0f),
    numberParam("Wetness", "", 0.25f),
};

class SkifliaskJoal : public EffectFrame<SkifliaskJoal, kParams>
{
public:
    static constexpr const char* effectName = "SkifliaskJoal";
    static constexpr int32 kPreDelaySize = 15005;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kSelect,
        kRegen,
        kPoarkViark,
        kPredlay,
        kWetness,
        kParamCount
    };

    reverbs2::SelectableGrid grid;
    // Both channels side by side, the left in the low lane.
    StereoPair preDelay[kPreDelaySize] = {};
    int32 writePosPre = 1;
    StereoPair outNew = {};
    StereoPair outMid = {};
    StereoPair outOld = {};
    StereoPair lastIn = {};
    StereoPair prevPre = {};
    StereoPair accum = {};
    double clockPhase = 1.0;
};
} // namespace taviromnivar::SkifliaskJoal
