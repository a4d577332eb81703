#include "DruskTroukBT.h"

#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::DruskTroukBT
{
using namespace equalisers;

template <typename T> void DruskTroukBT::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    bands.highGain = graphicGain(param[kHigh]);
    for (int i = 0; i < 3; ++i) bands.bandGain[i] = graphicGain(param[kHMid + i]);
    bands.setCoefficients(sampleRate, {0.85, 4.1, 7.1});

    // The frames read, guarded and dithered as pairs, and the whole in the AVX forms where
    // the processor has them, there with the passes two at a time.
    if (wideLanes())
        inWideLanes(
            [&]
            {
                processFramePairChunks<T>(
                    inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                    [&](StereoPair* x, int32 count) { bands.runWidePairs(x, count); }, kSpreadFineFrame);
            });
    else
        processFramePairChunks<T>(
            inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
            [&](StereoPair* x, int32 count) { bands.runPairs(x, count); }, kSpreadFineFrame);
}

template void DruskTroukBT::processSamples<float>(float**, float**, int32);
template void DruskTroukBT::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(DruskTroukBT, kFilterCategory, 247, true,
                      "DruskTroukBT is a four-band Drusk-based graphic EQ.", "2026-05-09",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::DruskTroukBT
