#include "Lael.h"

#include "host/LibraryMath.h"
#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::Lael
{
TAVIR_REGISTER_EFFECT(Lael, lofi::kLoFiCategory, 313, true, "Lael is an unusual edge-maker.", "2022-11-21",
                      {"Latest"})

template <typename T> void Lael::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // 1.3 / 44100: the edge grows with the rate, so it spans the same time.
    const double e = static_cast<double>(sampleRate) * 0.000029478458049886623 *
                     (static_cast<double>(param[kLael]) * 2.0 - 1.0);
    const double level = static_cast<double>(param[kOutputLevel]);

    // Each term sets a neighbour (or the mean of three) against the middle of the line
    // from the centre to a sample further out, times how far that sample is from the
    // centre: straight stretches give nothing, corners and spikes a lot.
    auto edge = [&](double* h, double x)
    {
        for (int i = 8; i > 0; --i) h[i] = h[i - 1];
        h[0] = x;
        const double c = h[4];
        const double farLeft = ((h[1] + h[2] + h[3]) / 3.0 - (h[0] + c) / 2.0) * e * (h[0] - c);
        const double farRight = ((h[5] + h[6] + h[7]) / 3.0 - (h[8] + c) / 2.0) * e * (h[8] - c);
        const double nearLeft = (h[3] - (h[2] + c) / 2.0) * e * (h[2] - c);
        const double nearRight = (h[5] - (h[6] + c) / 2.0) * e * (h[6] - c);
        const double out = 8.0 * sineSkippingZero(farLeft + farRight + nearLeft + nearRight) + c;
        return level != 1.0 ? out * level : out;
    };

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& left, double& right)
                     {
                         left = edge(historyL, left);
                         right = edge(historyR, right);
                     });
}

template void Lael::processSamples<float>(float**, float**, int32);
template void Lael::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Lael
