// A compressor per channel whose gain reduction is read off an attack curve and a
// release curve, each drawn through the channel's last three block averages of level,
// followed by a gate with hysteresis shared by both channels.
#pragma once

#include "DynamicsFrame.h"
#include "host/StereoPair.h"

namespace taviromnivar::Shodwael2
{
inline constexpr EffectParam kParams[] = {
    numberParam("Thresh", "", 1.0f),
    numberParam("Attack", "", 0.5f),
    numberParam("Release", "", 0.5f),
    numberParam("Gate", "", 0.0f),
};

// The last three completed block values of a level (newest first) and the running sum
// of the current block, both channels side by side.
struct BlockHistory
{
    StereoPair newest = {0.0, 0.0};
    StereoPair middle = {0.0, 0.0};
    StereoPair oldest = {0.0, 0.0};
    StereoPair sum = {0.0, 0.0};

    // Completes the block: values below the floor count as silence.
    void complete(double floor)
    {
        oldest = middle;
        middle = newest;
        newest = splat<StereoPair>(floor) > sum ? splat<StereoPair>(0.0) : sum;
        sum = splat<StereoPair>(0.0);
    }
    // The quadratic B-spline segment from the midpoint of oldest and middle to the
    // midpoint of middle and newest, at position t of the block.
    StereoPair curve(double t) const
    {
        return 0.5 * (((1.0 - t) * oldest + t * middle) * (1.0 - t) + middle +
                      ((1.0 - t) * middle + t * newest) * t);
    }
};

class Shodwael2 : public EffectFrame<Shodwael2, kParams>
{
public:
    static constexpr const char* effectName = "Shodwael2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kThresh,
        kAttack,
        kRelease,
        kGate,
        kParamCount
    };

    BlockHistory attack;
    double attackPhase = 1.0;
    double attackPeak = 0.0;
    BlockHistory release;
    double releasePhase = 1.0;
    double gateLevel = 2.0;
    double liftedBy = 0.0; // the lift the curves' levels are on (above 1 while compressing)
};
} // namespace taviromnivar::Shodwael2
