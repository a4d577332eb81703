// A memoryless soft clipper: input gain, a hard limit where the curve has all but
// levelled out, an odd polynomial of degree 11 and an output attenuation.
#pragma once

#include "SaturationFrame.h"

namespace taviromnivar::DugiakKveidwoatrand
{
inline constexpr EffectParam kParams[] = {
    numberParam("Input", "", 0.1f),
    numberParam("Output", "", 1.0f),
};

class DugiakKveidwoatrand : public EffectFrame<DugiakKveidwoatrand, kParams>
{
public:
    static constexpr const char* effectName = "DugiakKveidwoatrand";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kInput,
        kOutput,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);
};
} // namespace taviromnivar::DugiakKveidwoatrand
