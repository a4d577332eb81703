#include "JaemoaltKwelm.h"

#include "BrightnessCommon.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::JaemoaltKwelm
{
TAVIR_REGISTER_EFFECT(JaemoaltKwelm, brightness::kBrightnessCategory, 66, true,
                      "JaemoaltKwelm is a multistage slew clipper based on the Golden Ratio.", "2023-07-02",
                      {})

// The whole block in the AVX forms where the processor has them (the same operations in
// the three-operand forms), so that its settings and stages are the compiled loop's own
// locals.
template <typename T> void JaemoaltKwelm::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    inWideLanesWherePresent([&] { runBlock(inputs, outputs, sampleFrames); });
}

template <typename T> void JaemoaltKwelm::runBlock(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace brightness;
    const double limit = slewLimit(param[kSlew], overallScale(sampleRate));
    goldenLadder(limit, [&](int stage, double t) { clipStages[stage][kThreshold] = t; });
    const StoppedMemoryRelease stopped = stoppedSlew(limit, sampleRate);

    // Both channels run side by side, each stage's last outputs in a pair held for the block.
    StereoPair last[kGoldenStages];
    StereoPair threshold[kGoldenStages];
    for (int k = 0; k < kGoldenStages; ++k)
    {
        last[k] = pairOf(clipStages[k][kLastL], clipStages[k][kLastR]);
        threshold[k] = splat<StereoPair>(clipStages[k][kThreshold]);
    }
    // The frames read, guarded and dithered as pairs.
    processFramePairs<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                         [&](StereoPair& x)
                         {
                             if (stopped.releases())
                             {
                                 for (int k = 0; k < kGoldenStages; ++k) stopped.apply(last[k]);
                                 x = last[kGoldenStages - 1];
                                 return;
                             }
                             for (int k = 0; k < kGoldenStages; ++k)
                             {
                                 x = slewClipInTurn(x, last[k], threshold[k]);
                                 last[k] = x;
                             }
                         });
    for (int k = 0; k < kGoldenStages; ++k)
    {
        clipStages[k][kLastL] = last[k][0];
        clipStages[k][kLastR] = last[k][1];
    }
}

template void JaemoaltKwelm::processSamples<float>(float**, float**, int32);
template void JaemoaltKwelm::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::JaemoaltKwelm
