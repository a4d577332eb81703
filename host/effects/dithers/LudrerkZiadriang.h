// Dither with a steeply highpassed noise of sixteen averaging stages and a folded cubic error feedback.
#pragma once

#include "DitherNoises.h"
#include "host/effects/shared/StoppedMemory.h"

namespace taviromnivar::LudrerkZiadriang
{
inline constexpr EffectParam kParams[] = {
    dithers::quantParam(),
    dithers::poarkViarkParam(),
};

class LudrerkZiadriang : public EffectFrame<LudrerkZiadriang, kParams>
{
public:
    static constexpr const char* effectName = "LudrerkZiadriang";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kQuant,
        kPoarkViark,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    dithers::GrooveChannel grooveL;
    dithers::GrooveChannel grooveR;
    // Of each channel, how long its input has been digital silence, the share of its noise
    // and offset it still gives (1 while sound plays) and the mean of the level it rounds
    // in that silence.
    struct Held
    {
        StillRun still;
        double share = 1.0;
        double mean = 0.0;
    };
    // The time constant over which that mean is followed.
    static constexpr double kMeanSeconds = 0.005;
    // Below this share no level it rounds (within a few steps of 0) comes out as a step.
    static constexpr double kLeastHeldShare = 1.0 / 32.0;
    Held heldL;
    Held heldR;
};
} // namespace taviromnivar::LudrerkZiadriang
