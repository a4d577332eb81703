// A one-knob saturator: an input gain of -12 to +12 dB, then a sine curve whose
// argument is scaled by a power of the sample's own magnitude. The effects of this
// kind differ only in the curve.
#pragma once

#include "SaturationCurves.h"

namespace taviromnivar::saturation
{
inline constexpr EffectParam kInputCurveParams[] = {
    numberParam(
        "Input", "dB", 0.5f, [](double v) { return v * 24.0 - 12.0; },
        [](double x) { return (x + 12.0) / 24.0; }),
};

template <class Derived, double (*Curve)(double)>
class InputCurveSaturator : public EffectFrame<Derived, kInputCurveParams>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double gain = dbToGain(static_cast<double>(this->param[0]) * 24.0 - 12.0);
        processFrames<T>(inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                         [gain](double& sampleL, double& sampleR)
                         {
                             if (gain != 1.0)
                             {
                                 sampleL *= gain;
                                 sampleR *= gain;
                             }
                             sampleL = Curve(sampleL);
                             sampleR = Curve(sampleR);
                         });
    }
};
} // namespace taviromnivar::saturation
