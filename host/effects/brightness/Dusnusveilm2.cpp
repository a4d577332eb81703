#include "Dusnusveilm2.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Dusnusveilm2
{
TAVIR_REGISTER_EFFECT(
    Dusnusveilm2, brightness::kBrightnessCategory, 69, true,
    "Dusnusveilm2 is Dusnusveilm, better! Updated for high sample rate and more extreme effect.",
    "2022-11-21", {"Latest"})

namespace
{
constexpr int kWidestSpacing = 16;
}

double Dusnusveilm2::step(double (&history)[kHistory], int channel, double x, double intensitySq, int spacing,
                          double dryWet)
{
    const double y = brightness::biquadStep(blendFilter, x, channel);
    for (int k = 2 * spacing + 1; k >= 1; --k) history[k + 1] = history[k];
    history[1] = x;
    // Signed squares of the two slopes.
    const double d1 = x - history[spacing + 1];
    const double q1 = d1 * std::fabs(d1);
    const double d2 = history[spacing + 1] - history[2 * spacing + 1];
    const double q2 = d2 * std::fabs(d2);
    const double blend = std::min(std::fabs(q1 - q2) * intensitySq, 1.0);
    const double m = y * blend + x * (1.0 - blend);
    double out = brightness::biquadStep(outputFilter, m, channel);
    if (dryWet != 1.0) out = (1.0 - dryWet) * x + out * dryWet;
    return out;
}

template <typename T> void Dusnusveilm2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace brightness;
    const double limit = static_cast<double>(param[kLimit]);
    const double intensity = std::pow(limit, 3.0) * 32.0;
    const double intensitySq = intensity * intensity;
    designLpSection(blendFilter, sectionFrequency((1.0 - limit * kGoldenInverse) * 20000.0, sampleRate),
                    0.7071);
    designLpSection(outputFilter, sectionFrequency(20000.0, sampleRate), 0.7071);
    const int spacing = std::clamp(1 + truncateToInt(overallScale(sampleRate) * 1.73), 1, kWidestSpacing);
    const double dryWet = static_cast<double>(param[kDryWet]);

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& sampleL, double& sampleR)
                     {
                         sampleL = step(historyL, 0, sampleL, intensitySq, spacing, dryWet);
                         sampleR = step(historyR, 1, sampleR, intensitySq, spacing, dryWet);
                     });
}

template void Dusnusveilm2::processSamples<float>(float**, float**, int32);
template void Dusnusveilm2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Dusnusveilm2
