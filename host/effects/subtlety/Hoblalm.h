// Clean second harmonic: each channel smoothed by a short chain of two-sample means,
// squared, scaled in 6 dB steps, smoothed again and taken out of the input. The chains
// grow with the sample rate.
#pragma once

#include "SubtletyFrame.h"

namespace taviromnivar::Hoblalm
{
inline constexpr EffectParam kParams[] = {
    numberParam("Hoblalm", "", 0.0f),
};

inline constexpr int kMostStages = 4;

class Hoblalm : public EffectFrame<Hoblalm, kParams>
{
public:
    static constexpr const char* effectName = "Hoblalm";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kHoblalm,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    // The previous input of each two-sample stage, before and after the square.
    double preSquareStagesL[kMostStages] = {};
    double postSquareStagesL[kMostStages] = {};
    double preSquareStagesR[kMostStages] = {};
    double postSquareStagesR[kMostStages] = {};
};
} // namespace taviromnivar::Hoblalm
