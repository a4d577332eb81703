#include "DwoagluzzGrozz.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::DwoagluzzGrozz
{
TAVIR_REGISTER_EFFECT(DwoagluzzGrozz, creative::kEffectsCategory, 239, true,
                      "DwoagluzzGrozz is for emulating power supply limitations in analog modeling.",
                      "2022-11-21", {})

namespace
{

double sag(double input, double* buffer, double& level, int32 position, double depthGain, int32 window)
{
    const double a = std::fabs(input);
    buffer[position] = a * depthGain;
    buffer[position + kRingTop] = a * depthGain;
    const double w = static_cast<double>(window);
    level = level + buffer[position] / w - buffer[position + window] / w - 0.000001;
    if (level < 0.0) level = 0.0;
    double m = 1.0;
    if (level > 1.0)
    {
        m = 1.0 - (level - 1.0);
        level = 1.0;
    }
    const double sagGain = std::max(0.5, m);
    const double t = std::min(a, 1.57079633);
    const double sagBias = (1.0 - level) * 2.0 - 1.0;
    const double k = std::fabs(sagBias);
    const double c = sagBias > 0.0 ? std::sin(t) : 1.0 - std::cos(t);
    if (input > 0.0) return sagGain * (c * k + (1.0 - k) * input);
    return sagGain * ((1.0 - k) * input - c * k);
}
} // namespace

template <typename T> void DwoagluzzGrozz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double depthGain = std::pow(static_cast<double>(param[kDepth]), 5.0) * 80.0;
    const double speed = static_cast<double>(param[kSpeed]);
    // A speed typed past 1 would read beyond the ring: the window stays within it.
    const int32 sagWindow = std::clamp(1 + truncateToInt(speed * speed * 3900.0), 1, kLongestWindow);

    // The running sums would keep an undefined sample for ever: it enters as silence.
    inWideLanesWherePresent(
        [&]
        {
            processFrames<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](double& left, double& right)
                {
                    if (sagPosition < 0 || sagPosition > kRingTop) sagPosition = kRingTop;
                    left = sag(left, sagBufferL, sagLevelL, sagPosition, depthGain, sagWindow);
                    right = sag(right, sagBufferR, sagLevelR, sagPosition, depthGain, sagWindow);
                    --sagPosition;
                },
                kSilencingFrame);
        });
}

template void DwoagluzzGrozz::processSamples<float>(float**, float**, int32);
template void DwoagluzzGrozz::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::DwoagluzzGrozz
