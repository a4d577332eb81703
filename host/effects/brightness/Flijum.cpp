/*
 * Passes each channel through five gain stages in series, each reacting to the step between its
 * own successive inputs. The controls become one set of coefficients per block, shared by both
 * channels, while previous inputs and gains stay separate and persist between blocks.
 */
#include "Flijum.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::Flijum
{
TAVIR_REGISTER_EFFECT(Flijum, brightness::kBrightnessCategory, 71, true,
                      "Flijum can tame pointy sounds or make drums explode.", "2022-11-21",
                      {"Basic", "Recommended", "Latest"})

Flijum::Flijum()
{
    // Gains must start at 1: with the control at 0 the rate is 0 and keep is 1, so a gain starting
    // at 0 would stay there and mute the output.
    for (int j = 0; j < kStages; ++j)
    {
        stagesL[2 * j + 1] = 1.0;
        stagesR[2 * j + 1] = 1.0;
    }
}

namespace
{
struct Settings
{
    double rate;
    double keep;
    double makeup;
    double sineScale;
    double wet;
};

double cascade(double (&stages)[10], double x, const Settings& s)
{
    double u = x;
    for (int j = 0; j < 5; ++j)
    {
        double& prev = stages[2 * j];
        double& gain = stages[2 * j + 1];
        // At full control and scale 1, a step of 0.05 gives sin(1.2) = 0.932 and moves a gain of 1
        // to 0.923. A step of 0.2 gives sin(4.8) = −0.996, which pushes the gain up to 1.083,
        // hence the cap at 1.
        const double sine = std::sin(std::fabs(u - prev) * s.sineScale);
        prev = u;
        gain = (1.0 - sine) * s.rate + s.keep * gain;
        if (gain > 1.0) gain = 1.0;
        if (gain < 0.0) gain = 0.0;
        // A gain made NaN by a non-finite sample would stay NaN for good; it starts again at 1.
        if (!(gain == gain)) gain = 1.0;
        u = u * gain;
    }
    double out = u;
    if (s.makeup != 1.0) out = out * s.makeup;
    if (s.wet != 1.0) out = (1.0 - s.wet) * x + out * s.wet;
    return out;
}
} // namespace

template <typename T> void Flijum::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double a = std::pow(static_cast<double>(param[kDegree]), 2.0);
    Settings s{};
    s.rate = a / overallScale(sampleRate) * 0.083;
    s.keep = 1.0 - s.rate;
    s.makeup = (a * 1.6 + 1.0) * static_cast<double>(param[kOutputLevel]);
    s.sineScale = a * 24.0;
    s.wet = static_cast<double>(param[kDryWet]);

    brightness::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& sampleL, double& sampleR)
                                 {
                                     sampleL = cascade(stagesL, sampleL, s);
                                     sampleR = cascade(stagesR, sampleR, s);
                                 });
}

template void Flijum::processSamples<float>(float**, float**, int32);
template void Flijum::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Flijum
