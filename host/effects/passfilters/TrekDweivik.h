// A sub-low tightener: a cascade of sine stages that acts as a steep low-pass with a
// large gain at the lowest frequencies; its clamped output is taken from the input, so
// the sub-lows are held in while the rest passes.
#pragma once

#include "PassFilterFrame.h"
#include "host/effects/shared/HeldScale.h"

namespace taviromnivar::TrekDweivik
{
using namespace passfilters;

enum
{
    kTrim,
    kSteep,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Trim", "", 0.3f),
    numberParam("Steep", "", 0.5f),
};

class TrekDweivik : public EffectFrame<TrekDweivik, kParams>
{
public:
    static constexpr const char* effectName = "TrekDweivik";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    static double cascade(double* stage, double v, int32 stages);

    double stageL[22] = {};
    double stageR[22] = {};
    HeldScale stageScale[22]; // the input gain each stage's values were written at
};

inline double TrekDweivik::cascade(double* stage, double v, int32 stages)
{
    for (int32 k = 0; k < stages; ++k)
    {
        const double t = std::fabs(v * 0.5) + 0.5;
        v = std::sin(stage[k] - v) * t + stage[k];
        stage[k] = t * v;
    }
    if (stages % 2 == 1) v = -v;
    return std::clamp(v, -0.25, 0.25) * 16.0;
}

template <typename T> void TrekDweivik::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // Typed values beyond 0..1 would drive the cascade past any finite value; they act
    // as the nearest end of the range.
    const double trim = std::clamp(static_cast<double>(param[kTrim]), 0.0, 1.0);
    const double s = std::pow(std::clamp(static_cast<double>(param[kSteep]), 0.0, 1.0), 2.0);
    const int32 stages = std::max(truncateToInt(s * 16.0), 1);
    const double gain = std::pow(trim * 0.3 + s * 0.2, stages) / overallScale(sampleRate);
    // Each stage holds what it passes at the input gain it was written at; a stage that runs
    // under a new gain has its value carried to it, so that what it holds leaves at the level
    // it came in (a stage that rests keeps its value until it runs again). Read at the new
    // gain, a jump of "Steep" from the middle to the top drove the twelve stages added on the
    // old stages' values into the clamp, some 30 dB above either setting on quiet noise.
    for (int32 k = 0; k < stages; ++k)
    {
        const double ratio = stageScale[k].ratioTo(gain);
        stageL[k] *= ratio;
        stageR[k] *= ratio;
    }

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const double subtractL = cascade(stageL, sampleL * gain, stages);
            const double subtractR = cascade(stageR, sampleR * gain, stages);
            sampleL -= subtractL;
            sampleR -= subtractR;
        },
        kSilencingFrame);
}
} // namespace taviromnivar::TrekDweivik
