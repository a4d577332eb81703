// A coarse, jittery retro reverb: the selectable sixteen-line grid fed with the raw
// input of each tick, on a clock whose rate the reverb's own output pushes back and
// forth, ramping linearly between the last two tick results.
#pragma once

#include "SelectableGrid.h"

namespace taviromnivar::BryfaskJoal
{
inline constexpr EffectParam kParams[] = {
    reverbs2::stepParam<16.999>("Select", 0.5f),
    numberParam("Regen", "", 0.0f),
    numberParam("PoarkViark", "", 1.0f),
    numberParam("Dry/Wet", "", 1.0f),
};

class BryfaskJoal : public EffectFrame<BryfaskJoal, kParams>
{
public:
    static constexpr const char* effectName = "BryfaskJoal";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kSelect,
        kRegen,
        kPoarkViark,
        kDryWet,
        kParamCount
    };

    reverbs2::SelectableGrid grid;
    // Both channels side by side, the left in the low lane.
    StereoPair outNew = {};
    StereoPair rampStart = {};
    StereoPair rampSlope = {};
    // What the output adds to the clock, carried from one frame to the next.
    double clockNudge = 0.001;
    double clockPhase = 1.0;
};
} // namespace taviromnivar::BryfaskJoal
