// An acceleration limiter: where the slope of the signal changes sharply from frame to
// frame, the sample is blended towards the mean of the last three inputs, then with the
// previous blended sample, which tames edges and leaves steady brightness alone.
#pragma once

#include "BrightnessFrame.h"

namespace taviromnivar::Dusnusveilm
{
inline constexpr EffectParam kParams[] = {numberParam("Limit", "", 0.32f), numberParam("Dry/Wet", "", 1.0f)};

class Dusnusveilm : public EffectFrame<Dusnusveilm, kParams>
{
public:
    static constexpr const char* effectName = "Dusnusveilm";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kLimit,
        kDryWet
    };
    // One channel: the previous blended sample, the inputs of one and two frames back and
    // the slope-change measures of one and two frames back.
    struct Channel
    {
        double prevBlended = 0.0;
        double in1 = 0.0;
        double in2 = 0.0;
        double accel1 = 0.0;
        double accel2 = 0.0;
    };
    Channel left;
    Channel right;
};
} // namespace taviromnivar::Dusnusveilm
