#include "Mialt.h"

#include "host/TavirRegistry.h"

#include <algorithm>

namespace taviromnivar::Mialt
{
TAVIR_REGISTER_EFFECT(Mialt, saturation::kSaturationCategory, 375, true,
                      "Mialt is a tube style SoundBetterIzer using a new algorithm for analog modeling!",
                      "2022-11-21", {"Basic"})

template <typename T> void Mialt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const bool averaging = saturation::powerLawAveraging(overallScale(sampleRate));
    const double m = static_cast<double>(param[kMialt]);
    const saturation::PowerLaw law(saturation::powerFrom((1.0 - m) * 5.0 + 1.0));
    const double g = m * 0.2246161992650486 + 1.0;

    const auto channel = [&](int ch, double x)
    {
        if (averaging) x = saturation::PowerLawMemories::average(x, memories.beforeShaping[ch]);
        x = std::max(-1.0, std::min(1.0, x * g));
        x = law.shape(x);
        if (averaging) x = saturation::PowerLawMemories::average(x, memories.afterShaping[ch]);
        return x;
    };

    saturation::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& sampleL, double& sampleR)
                                 {
                                     sampleL = channel(0, sampleL);
                                     sampleR = channel(1, sampleR);
                                 });
}

template void Mialt::processSamples<float>(float**, float**, int32);
template void Mialt::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Mialt
