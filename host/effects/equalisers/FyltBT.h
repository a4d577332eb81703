// A three-band shelving equaliser without filter coefficients: two block curves sampled
// from the input split it into top, middle and bottom bands.
#pragma once

#include "BlockCurve.h"

namespace taviromnivar::FyltBT
{
enum
{
    kTreble,
    kUpperX,
    kMid,
    kLowerX,
    kBass,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Treble", "", 0.5f), numberParam("x", "", 0.618f),  numberParam("Mid", "", 0.5f),
    numberParam("x", "", 0.382f),    numberParam("Bass", "", 0.5f),
};
static_assert(std::size(kParams) == kParamCount);

class FyltBT : public EffectFrame<FyltBT, kParams>
{
public:
    static constexpr const char* effectName = "FyltBT";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    equalisers::CurvePoints upperL;
    equalisers::CurvePoints upperR;
    double upperPhase = 1.0;
    equalisers::CurvePoints lowerL;
    equalisers::CurvePoints lowerR;
    double lowerPhase = 1.0;
};
} // namespace taviromnivar::FyltBT
