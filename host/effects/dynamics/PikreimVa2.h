// PikreimVa with an output control, a rate that slows while the output is loud, two
// interleaved sets of gains and its own noise floor in place of the denormal guard.
#pragma once

#include "DynamicsFrame.h"
#include "HalfWaveCell.h"
#include "NoiseFloor.h"

namespace taviromnivar::PikreimVa2
{
inline double outputShown(double v)
{
    return v * 2.0;
}
inline double outputTyped(double x)
{
    return x * 0.5;
}

inline constexpr EffectParam kParams[] = {
    numberParam("Compress", "", 0.0f),
    numberParam("Output", "", 0.5f, outputShown, outputTyped),
    numberParam("Dry/Wet", "", 1.0f),
};

class PikreimVa2 : public EffectFrame<PikreimVa2, kParams>
{
public:
    static constexpr const char* effectName = "PikreimVa2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    static dynamics::NoiseCounters doubleCounters;
    static dynamics::NoiseCounters floatCounters;

protected:
    enum
    {
        kCompress,
        kOutput,
        kDryWet,
        kParamCount
    };

    dynamics::HalfGains controlPairL[2];
    dynamics::HalfTargets targetL;
    double priorOutputL = 0.0;
    dynamics::HalfGains controlPairR[2];
    dynamics::HalfTargets targetR;
    double priorOutputR = 0.0;
    bool useSetA = false;
};
} // namespace taviromnivar::PikreimVa2
