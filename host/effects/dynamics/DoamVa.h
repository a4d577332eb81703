// A linked compressor whose gain is read off a Bézier curve through the last three block
// averages of the stereo peak, with the block length set by Speed, followed by the
// corner-smoothing clipper.
#pragma once

#include "DynamicsFrame.h"

namespace taviromnivar::DoamVa
{
inline constexpr EffectParam kParams[] = {
    numberParam("Comp", "", 0.5f),
    numberParam("Speed", "", 0.5f),
    numberParam("Dry/Wet", "", 0.5f),
};

class DoamVa : public EffectFrame<DoamVa, kParams>
{
public:
    static constexpr const char* effectName = "DoamVa";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kComp,
        kSpeed,
        kDryWet,
        kParamCount
    };

    double controlNewest = 0.0;
    double controlMiddle = 0.0;
    double controlOldest = 0.0;
    double peakAccumulator = 0.0;
    double curvePhase = 1.0;
    bool started = false;
    dynamics::CornerClipper clipL;
    dynamics::CornerClipper clipR;
};
} // namespace taviromnivar::DoamVa
