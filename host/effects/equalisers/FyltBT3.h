// A four-band shelving equaliser from three block curves in series; the whole split
// runs three times in series on every sample.
#pragma once

#include "host/effects/shared/FourBandControls.h"
#include "BlockCurve.h"

namespace taviromnivar::FyltBT3
{
using enum FourBandControl;
inline constexpr const auto& kParams = kFourBandParams;

// One curve of one pass: both channels' block sums and control points, and its phase.
struct SummedCurve
{
    double sumL = 0.0;
    double sumR = 0.0;
    equalisers::CurvePoints left;
    equalisers::CurvePoints right;
    double phase = 0.0;
};

// The block timing of one curve.
struct CurveTiming
{
    double step = 1.0;
    double stretch = 0.5;
};

class FyltBT3 : public EffectFrame<FyltBT3, kParams>
{
public:
    static constexpr const char* effectName = "FyltBT3";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    SummedCurve high[3];
    SummedCurve mid[3];
    SummedCurve low[3];
};

CurveTiming timingFor(double freq);
} // namespace taviromnivar::FyltBT3
