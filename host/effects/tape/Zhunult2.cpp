#include "Zhunult2.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Zhunult2
{
TAVIR_REGISTER_EFFECT(Zhunult2, kLoFiCategory, 299, true,
                      "Zhunult2 is the flutter from KvaelGiask7, standalone.", "2024-07-21",
                      {"Recommended", "Latest"})

template <typename T> void Zhunult2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double flutterDepth =
        std::min(498.0, std::pow(static_cast<double>(param[kFlutter]), 4.0) * scale * 90.0);
    const double flutterFreq = std::pow(static_cast<double>(param[kSpeed]), 3.0) * 0.02 / scale;
    const double wet = static_cast<double>(param[kDryWet]);

    // One channel's delay: the phase advances, and at a wrap the rate is redrawn from
    // the seed as it stands (without stepping it).
    auto channel = [&](double* buffer, double dry, double& sweep, double& nextMax, uint32 seed)
    {
        buffer[flutterIndex] = dry;
        const double offset = std::sin(sweep) * flutterDepth + flutterDepth;
        sweep += flutterFreq * nextMax;
        if (sweep > 6.283185307179586)
        {
            sweep -= 6.283185307179586;
            nextMax = 0.24 + seedToUnit(seed) * 0.74;
        }
        const double delayed = tape::flutterRead(buffer, flutterIndex, offset);
        return wet != 1.0 ? dry * (1.0 - wet) + delayed * wet : delayed;
    };

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& left, double& right)
                     {
                         if (flutterIndex < 0 || flutterIndex > tape::kFlutterRing - 1)
                             flutterIndex = tape::kFlutterRing - 1;
                         left = channel(flutterBufL, left, sweepL, nextMaxL, ditherSeedL);
                         right = channel(flutterBufR, right, sweepR, nextMaxR, ditherSeedR);
                         --flutterIndex;
                     });
}

template void Zhunult2::processSamples<float>(float**, float**, int32);
template void Zhunult2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Zhunult2
