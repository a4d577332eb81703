#include "PlozezzKwelm.h"

#include "BrightnessCommon.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>

namespace taviromnivar::PlozezzKwelm
{
TAVIR_REGISTER_EFFECT(PlozezzKwelm, brightness::kBrightnessCategory, 72, true,
                      "PlozezzKwelm is a wide variety of unique sound processing tools.", "2023-07-22",
                      {"Latest"})

// The whole block in the AVX forms where the processor has them (the same operations in
// the three-operand forms), so that its settings and stages are the compiled loop's own
// locals.
template <typename T> void PlozezzKwelm::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    inWideLanesWherePresent([&] { runBlock(inputs, outputs, sampleFrames); });
}

template <typename T> void PlozezzKwelm::runBlock(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace brightness;
    // The limit is a step per sample, counted per sample of 44.1 kHz below that rate: there
    // its share of the rate would grow past what a signal within full scale can step (at
    // Slew 0 to 2 at 22.05 kHz), so that nothing was caught and the inverted difference fell
    // silent.
    const double limit = slewLimit(param[kSlew], std::max(1.0, overallScale(sampleRate)));
    goldenLadder(limit, [&](int stage, double t) { clipStages[stage][kThreshold] = t; });
    // At Slew 1 the limit is 0 and, with no Halo to pull them back, the stages would hold
    // what they last gave for good: they let go instead, as held there from the start,
    // where they stay at 0.
    const StoppedMemoryRelease stopped = stoppedSlew(limit, sampleRate);
    // A typed depth above the range would start before the first stage; it starts there.
    const int startStage = std::max(0, truncateToInt((1.0 - static_cast<double>(param[kDepth])) * 9.99));
    const double h = static_cast<double>(param[kHalo]);
    const double g = 1.0 - h;
    const StagePulls pulls{h, g, h, 0.78, 1.0 - h * 0.78};
    // With Halo at 0 nothing pulls a caught sample back, and a catch could overshoot the
    // input every sample, each time the other way, holding a tone up after the input
    // stopped; there a catch goes no further than the input.
    const bool noPull = h == 0.0;
    const double invWet = static_cast<double>(param[kInvWet]);
    const double wet = 2.0 * invWet - 1.0;
    const double dry = std::min(1.0, 2.0 - 2.0 * invWet);

    // Both channels run side by side, the stages' outputs and memories in locals for the block.
    PredictiveStagePairs stages(clipStages);
    // The frames read, guarded and dithered as pairs.
    processFramePairs<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                         [&](StereoPair& frame)
                         {
                             const StereoPair in = frame;
                             if (stopped.releases()) [[unlikely]]
                             {
                                 frame = in * dry + stages.letGo(startStage, stopped) * wet;
                                 return;
                             }
                             const StereoPair x = noPull ? stages.step<true>(in, startStage, pulls)
                                                         : stages.step(in, startStage, pulls);
                             frame = in * dry + x * wet;
                         });
    stages.storeTo(clipStages);
}

template void PlozezzKwelm::processSamples<float>(float**, float**, int32);
template void PlozezzKwelm::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PlozezzKwelm
