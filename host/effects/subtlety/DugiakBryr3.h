// Warmth from an even-order term: a fourth power whose sign and strength follow one
// bipolar control, the result modulated by the rectified higher differences of that
// term.
#pragma once

#include "DugiakBryrCommon.h"

namespace taviromnivar::DugiakBryr3
{
inline constexpr EffectParam kParams[] = {
    numberParam("Asym", "", 0.5f),
};

class DugiakBryr3 : public EffectFrame<DugiakBryr3, kParams>
{
public:
    static constexpr const char* effectName = "DugiakBryr3";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kAsym,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    // The previous frame's harmonic term and its first, second and third differences.
    double historyL[4] = {};
    double historyR[4] = {};
};
} // namespace taviromnivar::DugiakBryr3
