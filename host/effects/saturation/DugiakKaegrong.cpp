#include "DugiakKaegrong.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::DugiakKaegrong
{
TAVIR_REGISTER_EFFECT(DugiakKaegrong, saturation::kSaturationCategory, 377, true,
                      "DugiakKaegrong is the magic saturation plugin of subtlety and French House tone.",
                      "2022-11-21", {"Latest"})

template <typename T> void DugiakKaegrong::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double d = static_cast<double>(param[kDrive]);

    const auto channel = [d](double x, double& previousSine)
    {
        const double s = std::sin(x);
        const double a = std::fabs(s + previousSine) * 0.5 * d;
        // A non-finite sample is passed on but not remembered: kept, it would hold the
        // channel at NaN for good.
        if (std::isfinite(s)) previousSine = s;
        return (1.0 - a) * x + a * s;
    };

    saturation::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& sampleL, double& sampleR)
                                 {
                                     sampleL = channel(sampleL, previousSineL);
                                     sampleR = channel(sampleR, previousSineR);
                                 });
}

template void DugiakKaegrong::processSamples<float>(float**, float**, int32);
template void DugiakKaegrong::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::DugiakKaegrong
