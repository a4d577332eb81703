#include "Fliboudror.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Fliboudror
{
TAVIR_REGISTER_EFFECT(Fliboudror, subtlety::kSubtletyCategory, 399, true,
                      "Fliboudror combines air modeling with tape-style overdrive.", "2025-09-14",
                      {"Recommended", "Latest"})

namespace
{
constexpr double kDriveLimit = 2.305929007734908;
constexpr double kOutputGain = 0.9239;
} // namespace

template <typename T> void Fliboudror::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double more = static_cast<double>(param[kMore]);
    const double c = std::max(std::pow(more * 0.42, 3) * overallScale(sampleRate), 1e-5);
    const double o = more * 1.4152481 + 1.2;

    const auto channel = [&](subtlety::airDelayStage<kRingSize>& stage, double x)
    {
        const double w = stage.step(x * c, true);
        double t = (w / c) * o;
        t = std::max(std::min(t, kDriveLimit), -kDriveLimit);
        const double t2 = t * t;
        const double t3 = t2 * t;
        const double t5 = t3 * t2;
        const double t7 = t5 * t2;
        const double t9 = t7 * t2;
        const double t11 = t9 * t2;
        return kOutputGain *
               (((((t - t3 / 6.0) + t5 / 69.0) - t7 / 2530.08) + t9 / 224985.6) - t11 / 9979200.0);
    };
    subtlety::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                               [&](double& sampleL, double& sampleR)
                               {
                                   sampleL = channel(stageL, sampleL);
                                   sampleR = channel(stageR, sampleR);
                               });
}

template void Fliboudror::processSamples<float>(float**, float**, int32);
template void Fliboudror::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Fliboudror
