// Transformer distortion: a 600 Hz band passes clean while everything outside it goes
// through a sine whose input gain rises with the saturation, with a DC bias added
// before the sine and the bias's own sine taken out after it.
#pragma once

#include "PropyrCommon.h"

namespace taviromnivar::Propyr
{
inline double coreDcShown(double v)
{
    return v * 2.0 - 1.0;
}
inline double coreDcFromText(double number)
{
    return (number + 1.0) * 0.5;
}

inline constexpr EffectParam kParams[] = {
    numberParam("Saturat", "", 0.0f),
    numberParam("Core DC", "", 0.5f, coreDcShown, coreDcFromText),
    numberParam("Dry/Wet", "", 1.0f),
};

class Propyr : public EffectFrame<Propyr, kParams>
{
public:
    static constexpr const char* effectName = "Propyr";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kSaturat,
        kCoreDc,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    // Cells 0 to 6 the coefficients, 7 and 8 the channel's two states.
    double bandL[9] = {};
    double bandR[9] = {};
};
} // namespace taviromnivar::Propyr
