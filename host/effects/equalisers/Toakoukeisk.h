// A three-band tone control made of two predicting stages instead of filter sections.
// The first follows each channel with a short polynomial predictor and derives a low
// part from it; the rest is the top band ("Air"). The second, the estimator whose
// strength "Range" sets, splits the low part again into a middle ("Fire") and a bottom
// ("Stone") band. At unity gains the three bands add up to the input.
#pragma once

#include "PredictiveSplitCommon.h"

#include "host/effects/shared/ZhysviblaeCommon.h"

namespace taviromnivar::Toakoukeisk
{
using namespace equalisers;

enum
{
    kAir,
    kFire,
    kStone,
    kRange,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Air", "", 0.5f),
    numberParam("Fire", "", 0.5f),
    numberParam("Stone", "", 0.5f),
    numberParam("Range", "", 0.5f),
};
static_assert(std::size(kParams) == kParamCount);

// The gains from their smoothed targets (twice the controls): above 1 the top band's is
// raised to the given power and the others are squared; below 1 each is bent to
// 1 - (1 - g) squared; exactly 1 stays 1.
// Inline, so that the frame loop takes them in rather than calling them (which would put
// the states it holds in registers back in memory around every call).
inline double bentBelowUnity(double g)
{
    return g < 1.0 ? 1.0 - (1.0 - g) * (1.0 - g) : g;
}
inline double airGain(double target, double power)
{
    return bentBelowUnity(target > 1.0 ? std::pow(target, power) : target);
}
inline double bandGain(double target)
{
    return bentBelowUnity(target > 1.0 ? target * target : target);
}

class Toakoukeisk : public EffectFrame<Toakoukeisk, kParams>
{
public:
    static constexpr const char* effectName = "Toakoukeisk";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    // The first stage of both channels, one lane each: the averaged low part, the rest is
    // the top band.
    PredictorSplitOf<StereoPair> predictors;
    EstimatorState estimatorL{};
    EstimatorState estimatorR{};
    // Twice the band controls at the start and the end of the current call.
    SmoothingPair air{1.0, 1.0};
    SmoothingPair fire{1.0, 1.0};
    SmoothingPair stone{1.0, 1.0};
};
} // namespace taviromnivar::Toakoukeisk
