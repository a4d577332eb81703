// An old sampler: a gain stage and a sine-based saturator, then two sample-and-hold
// stages per channel that capture at a reduced rate (Glitter) and snap to a coarse
// amplitude grid; the two stages of a channel run at rates a golden ratio apart on
// different grids, and their mean, lightly low-passed and scaled by Output, is blended
// with the dry input.
#pragma once

#include "LoFiStages.h"
#include "host/effects/shared/OxideHead.h"

namespace taviromnivar::SniskBreproult
{
// The two gain controls are shown from -18 to +18, like the tape trims, with no unit.
inline constexpr EffectParam kParams[] = {
    numberParam("Input", "", 0.5f, trimDb, trimFromDb), numberParam("Glitter", "", 0.0f),
    numberParam("Output", "", 0.5f, trimDb, trimFromDb), numberParam("Dry/Wet", "", 1.0f)};

// One sample-and-hold stage: its held value and its phase (0..1), and the last value it
// snapped to its grid with what that gave (0 gives 0), since between captures the same
// value comes back frame after frame.
struct Stage
{
    double heldSample = 0.0;
    double holdPhase = 0.0;
    double lastGridIn = 0.0;
    double lastGridOut = 0.0;
};

class SniskBreproult : public EffectFrame<SniskBreproult, kParams>
{
public:
    static constexpr const char* effectName = "SniskBreproult";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kInput,
        kGlitter,
        kOutput,
        kDryWet,
        kParamCount
    };

    // One channel: the previous saturated value, the two stages (the second fed with the
    // mean of the current and the previous saturated value) and the previous stage mean.
    struct Channel
    {
        double lastSample = 0.0;
        double meanSample = 0.0;
        Stage first;
        Stage second;
        double lastSum = 0.0;
    };

    Channel channelL;
    Channel channelR;
};
} // namespace taviromnivar::SniskBreproult
