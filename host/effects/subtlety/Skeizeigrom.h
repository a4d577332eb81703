// A subtle analogifier: a very slow three-pole smoothing of the signal (fed with the
// mean of input and previous output) is taken out of it, and the result may stray only
// a fixed distance from the first, faster pole. The poles alternate between two sets of
// memories on even and odd samples.
#pragma once

#include "SubtletyFrame.h"
#include "host/StereoPair.h"

namespace taviromnivar::Skeizeigrom
{
class Skeizeigrom : public EffectFrame<Skeizeigrom, subtlety::kNoParams>
{
public:
    static constexpr const char* effectName = "Skeizeigrom";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // The three poles of one phase, the left channel's in the first lane of each pair
    // and the right one's in the second.
    struct Poles
    {
        StereoPair firstStage = {};
        StereoPair secondStage = {};
        StereoPair thirdStage = {};
    };

    Poles phaseA;
    Poles phaseB;
    StereoPair lastSample = {}; // the previous output
    bool flip = true;           // phase A this sample when set, phase B otherwise
};
} // namespace taviromnivar::Skeizeigrom
