// A single-set compressor whose gain and speed stay within fixed bounds, driving a sine
// saturator that is mixed with a dry path.
#pragma once

#include "DynamicsFrame.h"

namespace taviromnivar::Blaglilt6
{
inline constexpr EffectParam kParams[] = {numberParam("Compres", "", 0.0f), numberParam("Ratio", "", 1.0f)};

class Blaglilt6 : public EffectFrame<Blaglilt6, kParams>
{
public:
    static constexpr const char* effectName = "Blaglilt6";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kCompres,
        kRatio,
        kParamCount
    };

    double gainVary = 1.0;
    double gainSpeed = 100.0;
};
} // namespace taviromnivar::Blaglilt6
