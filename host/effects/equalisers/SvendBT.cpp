#include "SvendBT.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>

namespace taviromnivar::SvendBT
{
double kernelTap(int32 t, const Resonances& r)
{
    // Close to, but not exactly, 60 / pi.
    const double window = std::sin(t / 19.098992);
    double tap = 0.0;
    for (int i = 0; i < 8; ++i)
    {
        const double x = t * r.w[i];
        // A rise and fall up to this literal, close to pi/2, then the cosine carries on.
        const double v = x < 1.57079633 ? std::sin(2.0 * x) : std::cos(x);
        tap = tap + (v * window) * r.amp[i];
    }
    return tap;
}

void SvendBT::refreshTap(const Resonances& r)
{
    kernelPosition = kernelPosition + 1;
    if (kernelPosition > kTaps || kernelPosition < 1) kernelPosition = 1;
    kernelL[kernelPosition] = kernelTap(kernelPosition, r);
    kernelR[kernelPosition] = kernelL[kernelPosition];
}

template <typename T> void SvendBT::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    Resonances r;
    for (int i = 0; i < 8; ++i)
    {
        const double control = param[kReso1 + i];
        r.w[i] = std::pow(control, 2);
        r.amp[i] = (control + 0.2) / scale;
    }
    refreshTap(r);
    refreshTap(r);
    const double dryWet = param[kDryWet];

    // The filter reads only earlier inputs, never an output, so the sums of a chunk's
    // frames do not wait for each other and run several together, both channels side by
    // side, one lane each. The inputs lie in one line in time order (the oldest first):
    // the history's, then the chunk's. Taps past the last one other than zero add only
    // zeros, and the sums leave them out while the inputs are finite. The frames are read,
    // guarded and dithered as pairs, and the whole block takes the AVX forms where the
    // processor has them.
    StereoPair kernel[kTaps + 1];
    std::size_t used = 0;
    for (int32 k = 1; k <= kTaps; ++k)
    {
        kernel[k] = pairOf(kernelL[k], kernelR[k]);
        if (kernelL[k] != 0.0 || kernelR[k] != 0.0) used = static_cast<std::size_t>(k);
    }
    StereoPair line[kTaps + kFrameChunk];
    for (int32 k = 0; k < kTaps; ++k) line[kTaps - 1 - k] = pairOf(historyL[k], historyR[k]);

    inWideLanesWherePresent(
        [&]
        {
            processFramePairChunks<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair* frames, int32 count)
                {
                    StereoPair* input = line + kTaps;
                    std::copy(frames, frames + count, input);
                    // Tap k on the input k frames back: the sum of frame t from input[t - 1] down.
                    StereoPair sum[kFrameChunk];
                    chunkFilterSumsOfUsedTaps<kTaps>(kernel + 1, used, input - 1, count, sum);
                    for (int32 t = 0; t < count; ++t)
                    {
                        const StereoPair wet = sum[t] / 12.0;
                        frames[t] = dryWet == 1.0 ? wet : (1.0 - dryWet) * input[t] + wet * dryWet;
                    }
                    std::copy(line + count, line + count + kTaps, line);
                },
                kSilencingFrame);
        });

    for (int32 k = 0; k < kTaps; ++k)
    {
        historyL[k] = line[kTaps - 1 - k][0];
        historyR[k] = line[kTaps - 1 - k][1];
    }
}

template void SvendBT::processSamples<float>(float**, float**, int32);
template void SvendBT::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(SvendBT, kFilterCategory, 288, true, "SvendBT is a bank of mostly midrange resonances.",
                      "2022-11-21", {"Latest"})
} // namespace taviromnivar::SvendBT
