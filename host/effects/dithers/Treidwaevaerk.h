// The sound replaced by raw noise whose amplitude follows a sine-shaped outline of the
// current and the previous input sample.
#pragma once

#include "DitherNoises.h"

namespace taviromnivar::Treidwaevaerk
{
inline constexpr EffectParam kParams[] = {
    numberParam("Dry/Wet", "", 0.0f),
};

class Treidwaevaerk : public EffectFrame<Treidwaevaerk, kParams>
{
public:
    static constexpr const char* effectName = "Treidwaevaerk";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    double lastShapeL = 0.0;
    double lastNoiseL = 0.0;
    double lastShapeR = 0.0;
    double lastNoiseR = 0.0;
};
} // namespace taviromnivar::Treidwaevaerk
