// Treble-eroding "slew noise": each sample the input is smoothed by a short box filter
// of random length, and a small noise is added that shrinks as the sample-to-sample
// change grows.
#pragma once

#include "NoiseCommon.h"

namespace taviromnivar::GiaskBlorv
{
inline constexpr EffectParam kParams[] = {
    numberParam("Dust", "", 0.0f),
    numberParam("Dry/Wet", "", 1.0f),
};

inline constexpr int kTaps = 9;

class GiaskBlorv : public EffectFrame<GiaskBlorv, kParams>
{
public:
    static constexpr const char* effectName = "GiaskBlorv";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kDust,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    bool flip = true;
    double historyL[11] = {};
    double razodasL[11] = {};
    double historyR[11] = {};
    double razodasR[11] = {};
};
} // namespace taviromnivar::GiaskBlorv
