// The high-resolution gain with a fade whose smoothing lengthens as its target falls,
// for long fades: 4 ms at full level, about 1.48 s near silence.
#pragma once

#include "UtilityCommon.h"
#include "host/EffectFrame.h"

#include <algorithm>

namespace taviromnivar::DugiakGik
{
enum
{
    kGain,
    kFade,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam(
        "Gain", "dB", 0.5f, [](double v) { return v * 80.0 - 40.0; },
        [](double x) { return (x + 40.0) / 80.0; }),
    numberParam("Fade", " ", 1.0f),
};
static_assert(std::size(kParams) == kParamCount);

class DugiakGik : public EffectFrame<DugiakGik, kParams>
{
public:
    static constexpr const char* effectName = "DugiakGik";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        fader.startBlock(param[kGain], param[kFade]);
        const double fadeLength = static_cast<double>(sampleRate) * 0.004 / std::max(0.0027, fader.fade);
        utility::processFader(fader, fadeLength, ditherSeedL, ditherSeedR, inputs, outputs, sampleFrames);
    }

protected:
    utility::SmoothedFader fader;
};
} // namespace taviromnivar::DugiakGik
