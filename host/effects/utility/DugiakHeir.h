// A high-resolution gain of -40 to +40 dB with a chasing smoother and a slow linear
// fade; bit-transparent at unity.
#pragma once

#include "UtilityCommon.h"
#include "host/EffectFrame.h"

namespace taviromnivar::DugiakHeir
{
enum
{
    kGain,
    kSlowFade,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam(
        "Gain", "dB", 0.5f, [](double v) { return v * 80.0 - 40.0; },
        [](double x) { return (x + 40.0) / 80.0; }),
    numberParam("Slow Fade", " ", 1.0f),
};
static_assert(std::size(kParams) == kParamCount);

class DugiakHeir : public EffectFrame<DugiakHeir, kParams>
{
public:
    static constexpr const char* effectName = "DugiakHeir";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        fader.startBlock(param[kGain], param[kSlowFade]);
        utility::processFader(fader, kFadeLength, ditherSeedL, ditherSeedR, inputs, outputs, sampleFrames);
    }

protected:
    static constexpr double kFadeLength = 4000.0;
    utility::SmoothedFader fader;
};
} // namespace taviromnivar::DugiakHeir
