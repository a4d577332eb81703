// One remembered-value clip stage on each channel, after a limit to ±4: the plain
// stage, or the golden stage behind a slew limit. No guard, no seeds, no dither; in the
// float operation the working sample is held in single precision.
#pragma once

#include "SaturationCurves.h"

namespace taviromnivar::saturation
{
struct SingleStageSettings
{
    ClipConstants constants;
    bool slewLimit;
};

template <class Derived, const SingleStageSettings& Settings>
class SingleStageClipper : public EffectFrame<Derived, kNoParams>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        processFrames<T>(
            inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
            [this](double& sampleL, double& sampleR)
            {
                sampleL = channel<T>(sampleL, memoryL);
                sampleR = channel<T>(sampleR, memoryR);
            },
            kBareFrame);
    }

protected:
    template <typename W> static double channel(double input, ClipMemory& memory)
    {
        W x = static_cast<W>(input);
        limitToFour(x);
        if (Settings.slewLimit) goldenSlewLimit(x, memory.previous);
        return clipStage(x, memory, Settings.constants);
    }

    ClipMemory memoryL;
    ClipMemory memoryR;
};
} // namespace taviromnivar::saturation
