#include "DruskBT.h"

#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::DruskBT
{
using namespace equalisers;

template <typename T> void DruskBT::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    bands.highGain = graphicGain(param[kHigh]);
    for (int i = 0; i < 5; ++i) bands.bandGain[i] = graphicGain(param[kHMid + i]);
    bands.setCoefficients(sampleRate, {0.85, 1.9, 4.1, 6.2, 7.7});

    // The frames read, guarded and dithered as pairs, and the whole in the AVX forms where
    // the processor has them, there with the passes two at a time.
    if (wideLanes())
        inWideLanes(
            [&]
            {
                processFramePairChunks<T>(
                    inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                    [&](StereoPair* x, int32 count) { bands.runWidePairs(x, count); }, kStandardFrame);
            });
    else
        processFramePairChunks<T>(
            inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
            [&](StereoPair* x, int32 count) { bands.runPairs(x, count); }, kStandardFrame);
}

template void DruskBT::processSamples<float>(float**, float**, int32);
template void DruskBT::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(DruskBT, kFilterCategory, 246, true, "DruskBT is a six-band Drusk-based graphic EQ.",
                      "2025-10-04", {"Recommended", "Latest"})
} // namespace taviromnivar::DruskBT
