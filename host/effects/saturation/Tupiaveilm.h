// A strong soft clipper: the input folds through two nested sines and is then enriched
// by a series of harmonic sine terms, each weakened while the signal moves fast (the
// higher terms more, and less so as Bright rises).
#pragma once

#include "SaturationFrame.h"

namespace taviromnivar::Tupiaveilm
{
inline constexpr EffectParam kParams[] = {
    numberParam("Input", "", 0.5f),
    numberParam("Depth", "", 0.5f),
    numberParam("Bright", "", 0.5f),
    numberParam("Output", "", 0.5f),
};

class Tupiaveilm : public EffectFrame<Tupiaveilm, kParams>
{
public:
    static constexpr const char* effectName = "Tupiaveilm";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kInput,
        kDepth,
        kBright,
        kOutput,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    double lastSampleL = 0.0;
    double lastSampleR = 0.0;
};
} // namespace taviromnivar::Tupiaveilm
