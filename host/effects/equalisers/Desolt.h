// A lowpass made of a moving average of fractional length, blended with the dry signal.
#pragma once

#include "AveragingCommon.h"

namespace taviromnivar::Desolt
{
enum
{
    kDesolt,
    kDryWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Desolt", "taps", 0.0f, equalisers::tapsShown, equalisers::tapsTyped),
    numberParam("Dry/Wet", " ", 1.0f),
};
static_assert(std::size(kParams) == kParamCount);

class Desolt : public EffectFrame<Desolt, kParams>
{
public:
    static constexpr const char* effectName = "Desolt";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    double historyL[11] = {};
    double razodas[11] = {};
    double historyR[11] = {};
};
} // namespace taviromnivar::Desolt
