#include "Gobasvylm.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace taviromnivar::Gobasvylm
{
TAVIR_REGISTER_EFFECT(Gobasvylm, subtlety::kSubtletyCategory, 401, true,
                      "Gobasvylm models air under intense loudness.", "2024-03-10", {"Recommended", "Latest"})

namespace
{
constexpr double kPressureReference = 7.5e-8;
constexpr double kClamp = 0.222;
} // namespace

template <typename T> void Gobasvylm::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    double scale = std::pow(10.0, (static_cast<double>(param[kTopDb]) * 70.0 + 70.0) / 20.0) *
                   kPressureReference * overallScale(sampleRate);
    // A typed level far below the range would make the scale 0 and the way back a
    // division by zero; the smallest normal scale keeps the signal as it is instead.
    if (!(scale >= DBL_MIN)) scale = DBL_MIN;

    const auto channel = [&](subtlety::airDelayStage<kRingSize>* stages, double x)
    {
        double v = std::min(kClamp, std::max(-kClamp, x * scale));
        for (int s = 0; s < kStages; ++s) v = stages[s].step(v, false);
        return v / scale;
    };
    subtlety::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                               [&](double& sampleL, double& sampleR)
                               {
                                   sampleL = channel(stagesL, sampleL);
                                   sampleR = channel(stagesR, sampleR);
                               });
}

template void Gobasvylm::processSamples<float>(float**, float**, int32);
template void Gobasvylm::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Gobasvylm
