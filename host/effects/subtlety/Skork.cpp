#include "Skork.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Skork
{
TAVIR_REGISTER_EFFECT(Skork, subtlety::kSubtletyCategory, 402, true,
                      "Skork is a treble softening experiment gone strangely awry :)", "2022-11-21",
                      {"Latest"})

namespace
{
constexpr double kDepth = 0.61803398;
} // namespace

Skork::Skork()
{
    // The spacing follows the rate the instance is built at and stays for its life.
    tapSpacing = floorToInt(overallScale(sampleRate));
    if (tapSpacing < 1)
        tapSpacing = 1;
    else if (tapSpacing == 3 || tapSpacing > 4)
        tapSpacing = 4;
}

template <typename T> void Skork::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const auto channel = [this](double* h, double x)
    {
        // Every cell takes its neighbour's old value, working from the far end.
        if (tapSpacing == 4)
            for (int i = 8; i >= 1; --i) h[i] = h[i - 1];
        else if (tapSpacing == 2)
            for (int i = 8; i >= 2; i -= 2) h[i] = h[i - 2];
        else
        {
            h[8] = h[4];
            h[4] = h[0];
        }
        h[0] = x;
        const double d =
            std::clamp((h[0] - h[4]) - (h[4] - h[8]), -subtlety::kQuarterTurn, subtlety::kQuarterTurn);
        return std::sin(d) * kDepth + h[8];
    };
    subtlety::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                               [&](double& sampleL, double& sampleR)
                               {
                                   sampleL = channel(historyL, sampleL);
                                   sampleR = channel(historyR, sampleR);
                               });
}

template void Skork::processSamples<float>(float**, float**, int32);
template void Skork::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Skork
