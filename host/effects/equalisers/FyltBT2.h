// A three-band shelving equaliser from two block curves in series, fed with averaged
// block sums, with the top and middle paths delayed to line up with the curves' lag.
#pragma once

#include "BlockCurve.h"

namespace taviromnivar::FyltBT2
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
    numberParam("Treble", "", 0.5f), numberParam("x", "", 0.75f),   numberParam("Mid", "", 0.5f),
    numberParam("x", "", 0.25f),     numberParam("Bass", "", 0.5f),
};
static_assert(std::size(kParams) == kParamCount);

inline constexpr int32 kRingLength = 4101;

class FyltBT2 : public EffectFrame<FyltBT2, kParams>
{
public:
    static constexpr const char* effectName = "FyltBT2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    equalisers::CurvePoints upperL;
    equalisers::CurvePoints upperR;
    double upperSumL = 0.0;
    double upperSumR = 0.0;
    double upperPhase = 1.0;
    equalisers::CurvePoints lowerL;
    equalisers::CurvePoints lowerR;
    double lowerSumL = 0.0;
    double lowerSumR = 0.0;
    double lowerPhase = 1.0;
    double inputDelay[2][kRingLength] = {};
    int32 inputDelayPos = 1;
    double upperDelay[2][kRingLength] = {};
    int32 upperDelayPos = 1;
};
} // namespace taviromnivar::FyltBT2
