// A transient designer: each channel is trimmed and multiplied by the ratio of a fast to
// a slow follower of its own magnitude. With the slow follower slower than the fast one
// the ratio rises on every attack (transients pushed out); with it faster the ratio dips
// (transients softened). The ratio is not limited.
#pragma once

#include "DynamicsFrame.h"
#include "host/effects/shared/StoppedMemory.h"

namespace taviromnivar::Robryng
{
inline constexpr EffectParam kParams[] = {
    numberParam("Input Trim", "dB", 0.5f, dynamics::trimDbShown, dynamics::trimDbTyped),
    numberParam("Robryng", " ", 0.5f, dynamics::bipolarShown, dynamics::bipolarTyped),
    numberParam("Reaction Speed", " ", 0.5f),
};

class Robryng : public EffectFrame<Robryng, kParams>
{
public:
    static constexpr const char* effectName = "Robryng";

    // The fast and the slow follower of one channel in one set.
    struct Followers
    {
        double fast = 0.0;
        double slow = 0.0;
    };

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kInputTrim,
        kRobryng,
        kReactionSpeed,
        kParamCount
    };

    // Set A serves the samples on which alternate is true, set B the others.
    bool alternate = true;
    Followers leftA;
    Followers leftB;
    Followers rightA;
    Followers rightB;
    double followedGain = 0.0; // the trim the followers' values are on
    StillRun still;            // the frames in a row of silent input
};
} // namespace taviromnivar::Robryng
