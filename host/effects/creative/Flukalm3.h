// The companding saturation refined: each stage lifts a two-sample emphasis of the band
// above its corner, scaled by a follower of the inverse companding gain; Tilt balances
// the stages and Shape sets both corners, between an input and an output gain.
#pragma once

#include "FlukalmCommon.h"

namespace taviromnivar::Flukalm3
{
inline constexpr EffectParam kParams[] = {numberParam("Input", "", 0.5f), numberParam("Tilt", "", 0.5f),
                                          numberParam("Shape", "", 0.5f), numberParam("Output", "", 0.5f)};

// One stage of one channel: the low-pass, the carry of the emphasis and the follower.
struct CompandStage
{
    double filter = 0.0;
    double envelope = 1.0;
    double previous = 0.0;
};

class Flukalm3 : public EffectFrame<Flukalm3, kParams>
{
public:
    static constexpr const char* effectName = "Flukalm3";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kInput,
        kTilt,
        kShape,
        kOutput,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    CompandStage encodeL;
    CompandStage decodeL;
    CompandStage encodeR;
    CompandStage decodeR;
};
} // namespace taviromnivar::Flukalm3
