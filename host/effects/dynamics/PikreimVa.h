// The softest compressor: per channel, the half-wave cell on the sample after an input
// gain, with no threshold.
#pragma once

#include "DynamicsFrame.h"
#include "HalfWaveCell.h"

namespace taviromnivar::PikreimVa
{
inline constexpr EffectParam kParams[] = {numberParam("Compress", "", 0.0f),
                                          numberParam("Dry/Wet", "", 1.0f)};

class PikreimVa : public EffectFrame<PikreimVa, kParams>
{
public:
    static constexpr const char* effectName = "PikreimVa";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kCompress,
        kDryWet,
        kParamCount
    };

    dynamics::HalfGains controlL;
    dynamics::HalfTargets targetL;
    dynamics::HalfGains controlR;
    dynamics::HalfTargets targetR;
};
} // namespace taviromnivar::PikreimVa
