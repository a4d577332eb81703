#include "Mialt2.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Mialt2
{
TAVIR_REGISTER_EFFECT(Mialt2, saturation::kSaturationCategory, 374, true,
                      "Mialt2 extends Mialt, with more sophisticated processing and input trim.",
                      "2022-11-21", {"Recommended", "Latest"})

namespace
{
constexpr double kOutputLimit = 0.52;
constexpr double kOutputScale = 1.923076923076923; // 1 / 0.52
} // namespace

template <typename T> void Mialt2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const bool averaging = saturation::powerLawAveraging(overallScale(sampleRate));
    const double i = static_cast<double>(param[kInput]);
    const double m = static_cast<double>(param[kMialt]);
    const saturation::PowerLaw law(saturation::powerFrom((1.0 - m) * 9.0 + 1.0));
    const double D = static_cast<double>(law.power);

    const auto channel = [&](int ch, double x)
    {
        if (i < 1.0) x = x * i;
        if (averaging) x = saturation::PowerLawMemories::average(x, memories.beforeShaping[ch]);
        x = std::max(-1.0, std::min(1.0, x)) / D;

        // Negative samples lose more than positive ones of the same size.
        const double B = x < 0.0 ? 1.0 + std::sqrt(-x) : 1.0 - std::sqrt(x);
        x = (x - std::fabs(x) * x * B * 0.25) * D;

        x = law.shape(x);
        if (averaging) x = saturation::PowerLawMemories::average(x, memories.afterShaping[ch]);

        const double p = finalStage[ch];
        const double delta = p - x;
        finalStage[ch] = x;
        if (averaging) x = (x + p) * 0.5;
        const double N = delta > 0.0 ? 1.0 + std::sqrt(delta) * 0.5 : 1.0 - std::sqrt(-delta) * 0.5;
        x = x - std::fabs(x) * x * N * law.t;

        return std::max(-kOutputLimit, std::min(kOutputLimit, x)) * kOutputScale;
    };

    saturation::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& sampleL, double& sampleR)
                                 {
                                     sampleL = channel(0, sampleL);
                                     sampleR = channel(1, sampleR);
                                 });
}

template void Mialt2::processSamples<float>(float**, float**, int32);
template void Mialt2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Mialt2
