// A memoryless soft clipper: the input limited to ±1, scaled by a gain of up to 7.72
// and passed through the sine's Taylor polynomial of degree 21; past π/2 of argument
// loud samples fold back down.
#pragma once

#include "SaturationFrame.h"

namespace taviromnivar::Shubloalt
{
inline constexpr EffectParam kParams[] = {
    numberParam("Input", "", 0.445f),
    numberParam("Output", "", 1.0f),
    numberParam("Dry/Wet", "", 1.0f),
};

class Shubloalt : public EffectFrame<Shubloalt, kParams>
{
public:
    static constexpr const char* effectName = "Shubloalt";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kInput,
        kOutput,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);
};
} // namespace taviromnivar::Shubloalt
