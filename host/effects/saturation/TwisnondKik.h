// A signed square-root curve with an adjustable knee: Soar 0 gives a finite slope at
// zero, Soar 1 the plain square root; with input and output gains and a mix.
#pragma once

#include "SaturationFrame.h"

namespace taviromnivar::TwisnondKik
{
inline constexpr EffectParam kParams[] = {
    numberParam("In", "", 0.5f),
    numberParam("Soar", "", 0.0f),
    numberParam("Out", "", 0.5f),
    numberParam("Dry/Wet", "", 1.0f),
};

class TwisnondKik : public EffectFrame<TwisnondKik, kParams>
{
public:
    static constexpr const char* effectName = "TwisnondKik";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kIn,
        kSoar,
        kOut,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);
};
} // namespace taviromnivar::TwisnondKik
