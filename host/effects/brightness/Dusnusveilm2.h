// The acceleration limiter for any rate: the slope change is measured over a spacing
// that widens with the rate, the sample is blended towards a low-passed copy whose
// cutoff falls as "Limit" rises, and the result is low-passed at 20 kHz.
#pragma once

#include "BrightnessCommon.h"
#include "BrightnessFrame.h"

namespace taviromnivar::Dusnusveilm2
{
inline constexpr EffectParam kParams[] = {numberParam("Limit", "", 0.32f), numberParam("Dry/Wet", "", 1.0f)};

class Dusnusveilm2 : public EffectFrame<Dusnusveilm2, kParams>
{
public:
    static constexpr const char* effectName = "Dusnusveilm2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);
    template <typename T> void runBlock(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kLimit,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);
    static constexpr int kHistory = 35;
    // Entry k + 1 holds the input of k frames back; entry 0 is never used.
    double historyL[kHistory] = {};
    double historyR[kHistory] = {};
    brightness::BiquadStage blendFilter{};
    brightness::BiquadStage outputFilter{};
};
} // namespace taviromnivar::Dusnusveilm2
