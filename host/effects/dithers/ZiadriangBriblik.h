// Float truncation made audible: a power-of-two offset is added, the sum rounded to
// single precision (after an optional noise of about one float step) and the offset
// taken away again, so the signal keeps the float resolution of the offset's size.
#pragma once

#include "DithersCommon.h"

namespace taviromnivar::ZiadriangBriblik
{
// The exponent of the offset, 0 to 32: typed whole numbers land inside their step.
void showOffset(float value, char* text);
inline double offsetFromText(double number)
{
    return (number + 0.1) * 0.03125;
}

inline constexpr EffectParam offsetParam()
{
    EffectParam p = customParam("Offset", "", 0.0f, showOffset);
    p.typeable = true;
    p.fromText = offsetFromText;
    return p;
}

inline constexpr EffectParam kParams[] = {
    offsetParam(),
    numberParam("Dither", "", 1.0f),
};

inline constexpr double kFloatStepNoise = 3.4e-36;

class ZiadriangBriblik : public EffectFrame<ZiadriangBriblik, kParams>
{
public:
    static constexpr const char* effectName = "ZiadriangBriblik";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kOffset,
        kDither,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);
};
} // namespace taviromnivar::ZiadriangBriblik
