#include "SvendBT.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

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
    // the history's, then the chunk's.
    StereoPair kernel[kTaps + 1];
    for (int32 k = 1; k <= kTaps; ++k) kernel[k] = pairOf(kernelL[k], kernelR[k]);
    StereoPair line[kTaps + kFrameChunk];
    for (int32 k = 0; k < kTaps; ++k) line[kTaps - 1 - k] = pairOf(historyL[k], historyR[k]);

    processFrameChunks<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double* left, double* right, int32 count)
        {
            StereoPair* input = line + kTaps;
            for (int32 t = 0; t < count; ++t) input[t] = pairOf(left[t], right[t]);
            // Tap k on the input k frames back: the sum of frame t from input[t - 1] down.
            StereoPair sum[kFrameChunk];
            chunkFilterSums<kTaps>(kernel + 1, input - 1, count, sum);
            for (int32 t = 0; t < count; ++t)
            {
                const StereoPair wet = sum[t] / 12.0;
                const StereoPair out = dryWet == 1.0 ? wet : (1.0 - dryWet) * input[t] + wet * dryWet;
                left[t] = out[0];
                right[t] = out[1];
            }
            std::copy(line + count, line + count + kTaps, line);
        },
        kSilencingFrame);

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
