// The estimator-based air-band equaliser with a limiter on the output's slew whose
// allowed step shrinks near full scale, blended in by a ratio control.
#pragma once

#include "BrightnessFrame.h"

namespace taviromnivar::Rilt4
{
inline constexpr EffectParam kParams[] = {numberParam("Air", "", 0.5f), numberParam("Gnd", "", 0.5f),
                                          numberParam("DarkF", "", 0.52f), numberParam("Ratio", "", 0.0f)};

class Rilt4 : public EffectFrame<Rilt4, kParams>
{
public:
    static constexpr const char* effectName = "Rilt4";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);
    template <typename T> void runBlock(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kAir,
        kGnd,
        kDarkF,
        kRatio
    };
    static constexpr int kGroup = 17;
    // Left estimator and limiter memory in slots 0 to 16, the right one's slot n at n + 17.
    double kalmanState[2 * kGroup] = {};
};
} // namespace taviromnivar::Rilt4
