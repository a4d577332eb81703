#include "Jiasiask.h"

#include "host/LibraryMath.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <cmath>

namespace taviromnivar::Jiasiask
{
TAVIR_REGISTER_EFFECT(Jiasiask, subtlety::kSubtletyCategory, 411, true,
                      "Jiasiask puts the guts back into overloudenated audio!", "2022-11-21", {"Latest"})

template <typename T> void Jiasiask::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double depth = static_cast<double>(param[kPullDepth]) * 0.5;
    const double k = (depth + 0.2) * 8.0;
    const double level = static_cast<double>(param[kOutputLevel]);
    const double wet = static_cast<double>(param[kDryWet]);

    // One channel's pull, given the sine of its magnitude times k.
    const auto channel = [&](double x, double sine)
    {
        const double dry = x;
        const double m = std::fabs(x) > 1.0 ? 1.0 : x * x;
        const double t = sine * m * depth;
        x = x > 0.0 ? x - t : x + t;
        if (level < 1.0) x = x * level;
        if (wet < 1.0) x = (1.0 - wet) * dry + x * wet;
        return x;
    };

    inWideLanesWherePresent(
        [&]
        {
            subtlety::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                       [&](double& sampleL, double& sampleR)
                                       {
                                           const double argumentL = std::fabs(sampleL) * k;
                                           const double argumentR = std::fabs(sampleR) * k;
                                           const double sineL = std::sin(argumentL);
                                           // Channels of the same magnitude have the same sine.
                                           const double sineR =
                                               sineSharingArgument(argumentR, argumentL, sineL);
                                           sampleL = channel(sampleL, sineL);
                                           sampleR = channel(sampleR, sineR);
                                       });
        });
}

template void Jiasiask::processSamples<float>(float**, float**, int32);
template void Jiasiask::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Jiasiask
