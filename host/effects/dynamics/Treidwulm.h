// A pile of five threshold-free gain stages per channel, each slower than the next,
// with hard clipping at the end.
#pragma once

#include "ThresholdFreeCommon.h"

namespace taviromnivar::Treidwulm
{
inline constexpr EffectParam kParams[] = {numberParam("Boost", "", 0.5f), numberParam("Dry/Wet", "", 1.0f)};

class Treidwulm : public EffectFrame<Treidwulm, kParams>
{
public:
    static constexpr const char* effectName = "Treidwulm";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kBoost,
        kDryWet,
        kParamCount
    };

    double stageGainL[5] = {2.0, 2.0, 2.0, 2.0, 2.0};
    double stageGainR[5] = {2.0, 2.0, 2.0, 2.0, 2.0};
};
} // namespace taviromnivar::Treidwulm
