// A subtle analogifier: a very slow three-pole smoothing of the signal (fed with the
// mean of input and previous output) is taken out of it, and the result may stray only
// a fixed distance from the first, faster pole. The poles alternate between two sets of
// memories on even and odd samples.
#pragma once

#include "SubtletyFrame.h"

namespace taviromnivar::Skeizeigrom
{
class Skeizeigrom : public EffectFrame<Skeizeigrom, subtlety::kNoParams>
{
public:
    static constexpr const char* effectName = "Skeizeigrom";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // The three poles of one channel in one phase.
    struct Poles
    {
        double firstStage = 0.0;
        double secondStage = 0.0;
        double thirdStage = 0.0;
    };
    struct Channel
    {
        Poles phaseA;
        Poles phaseB;
        double lastSample = 0.0; // the previous output
    };

    Channel channelL;
    Channel channelR;
    bool flip = true; // phase A this sample when set, phase B otherwise
};
} // namespace taviromnivar::Skeizeigrom
