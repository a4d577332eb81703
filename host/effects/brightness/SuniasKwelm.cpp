#include "SuniasKwelm.h"

#include "BrightnessCommon.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::SuniasKwelm
{
TAVIR_REGISTER_EFFECT(SuniasKwelm, brightness::kBrightnessCategory, 64, true,
                      "SuniasKwelm is the best easy-to-use slew clipper.", "2023-07-22", {})

namespace
{
constexpr brightness::StagePulls kPulls{0.156, 0.844, 0.2, 1.0, 0.8};
}

// The whole block in the AVX forms where the processor has them (the same operations in
// the three-operand forms), so that its stages are the compiled loop's own locals.
template <typename T> void SuniasKwelm::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    inWideLanesWherePresent([&] { runBlock(inputs, outputs, sampleFrames); });
}

template <typename T> void SuniasKwelm::runBlock(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace brightness;
    goldenLadder(slewLimit(param[kSlew], overallScale(sampleRate)),
                 [&](int stage, double t) { clipStages[stage][kThreshold] = t; });

    // Both channels run side by side, the stages' outputs and memories in locals for the block.
    PredictiveStagePairs stages(clipStages);
    // The frames read, guarded and dithered as pairs.
    processFramePairs<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                         [&](StereoPair& frame) { frame = stages.step(frame, 0, kPulls); });
    stages.storeTo(clipStages);
}

template void SuniasKwelm::processSamples<float>(float**, float**, int32);
template void SuniasKwelm::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::SuniasKwelm
