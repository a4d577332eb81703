#include "Zhunult2.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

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
    auto channel = [&](double* buffer, double dry, double& sweep, double& nextMax, uint32 seed, int32 at)
    {
        buffer[at] = dry;
        const double offset = std::sin(sweep) * flutterDepth + flutterDepth;
        sweep += flutterFreq * nextMax;
        if (sweep > 6.283185307179586)
        {
            sweep -= 6.283185307179586;
            nextMax = 0.24 + seedToUnit(seed) * 0.74;
        }
        const double delayed = tape::flutterRead(buffer, at, offset);
        return wet != 1.0 ? dry * (1.0 - wet) + delayed * wet : delayed;
    };

    // The phases, rates and position stay in registers for the block: the ring writes
    // could otherwise overwrite them, as far as the compiler knows, and force reloads.
    double phaseL = sweepL;
    double phaseR = sweepR;
    double rateL = nextMaxL;
    double rateR = nextMaxR;
    int32 index = flutterIndex;
    inWideLanesWherePresent(
        [&]
        {
            processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                             [&](double& left, double& right)
                             {
                                 if (index < 0 || index > tape::kFlutterRing - 1)
                                     index = tape::kFlutterRing - 1;
                                 left = channel(flutterBufL, left, phaseL, rateL, ditherSeedL, index);
                                 right = channel(flutterBufR, right, phaseR, rateR, ditherSeedR, index);
                                 --index;
                             });
        });
    sweepL = phaseL;
    sweepR = phaseR;
    nextMaxL = rateL;
    nextMaxR = rateR;
    flutterIndex = index;
}

template void Zhunult2::processSamples<float>(float**, float**, int32);
template void Zhunult2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Zhunult2
