// A stereo vibrato: each channel is read from a 257-slot ring at a delay that a sine
// sweeps between 2 and 256 samples, the right a quarter cycle ahead; every cycle draws
// its rate afresh from the left seed, so the vibrato drifts.
#pragma once

#include "CreativeFrame.h"

namespace taviromnivar::DravazzTwoarv
{
inline constexpr EffectParam kParams[] = {numberParam("Drift", "", 0.0f), numberParam("Dry/Wet", "", 1.0f)};

inline constexpr int kRingSlots = 257;

class DravazzTwoarv : public EffectFrame<DravazzTwoarv, kParams>
{
public:
    static constexpr const char* effectName = "DravazzTwoarv";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kDrift,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    double delayL[3111] = {};
    double delayR[3111] = {};
    double sweepSpeed = 429496.7295;
    double sweepPhase = 3.0;
    int32 writeIndex = 1;
};
} // namespace taviromnivar::DravazzTwoarv
