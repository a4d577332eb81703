#include "Lael.h"

#include "host/LibraryMath.h"
#include "host/StereoPair.h"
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
    // centre: straight stretches give nothing, corners and spikes a lot. Both channels
    // take the same steps side by side, one in each lane, their lines kept in registers
    // for the block.
    StereoPair h[9];
    for (int i = 0; i < 9; ++i) h[i] = pairOf(historyL[i], historyR[i]);
    const StereoPair edgeScale = splat<StereoPair>(e);

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& left, double& right)
                     {
                         for (int i = 8; i > 0; --i) h[i] = h[i - 1];
                         h[0] = pairOf(left, right);
                         const StereoPair c = h[4];
                         const StereoPair farLeft =
                             ((h[1] + h[2] + h[3]) / 3.0 - (h[0] + c) / 2.0) * edgeScale * (h[0] - c);
                         const StereoPair farRight =
                             ((h[5] + h[6] + h[7]) / 3.0 - (h[8] + c) / 2.0) * edgeScale * (h[8] - c);
                         const StereoPair nearLeft = (h[3] - (h[2] + c) / 2.0) * edgeScale * (h[2] - c);
                         const StereoPair nearRight = (h[5] - (h[6] + c) / 2.0) * edgeScale * (h[6] - c);
                         const StereoPair sum = farLeft + farRight + nearLeft + nearRight;
                         const StereoPair out =
                             8.0 * pairOf(sineSkippingZero(sum[0]), sineSkippingZero(sum[1])) + c;
                         left = level != 1.0 ? out[0] * level : out[0];
                         right = level != 1.0 ? out[1] * level : out[1];
                     });

    for (int i = 0; i < 9; ++i)
    {
        historyL[i] = h[i][0];
        historyR[i] = h[i][1];
    }
}

template void Lael::processSamples<float>(float**, float**, int32);
template void Lael::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Lael
