#include "Rikeng.h"

#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::Rikeng
{
// The whole block in the AVX forms where the processor has them (the same operations in
// the three-operand forms), so that its settings and estimators are the compiled loop's
// own locals and stay in registers.
template <typename T> void Rikeng::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    inWideLanesWherePresent([&] { runBlock(inputs, outputs, sampleFrames); });
}

template <typename T> void Rikeng::runBlock(T** inputs, T** outputs, int32 sampleFrames)
{
    const double r = estimatorStrength(param[kRikeng]);
    const double invWet = param[kInvWet];
    const double wetGain = 2.0 * invWet - 1.0;
    const double dryGain = std::min(1.0, 2.0 - 2.0 * invWet);
    const double blend = estimatorBlend(r);
    const StoppedMemoryRelease release = estimatorRelease(r, sampleRate);

    // Both channels side by side, one lane each, from the guard to the dither, the
    // estimators held in pairs across the block.
    EstimatorPair estimators = EstimatorPair::load(estimatorL, estimatorR);
    processFramePairs<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](StereoPair& frame)
        {
            const StereoPair dry = frame;
            estimators.step(dry, r, blend);
            releaseEstimators(estimators, release);
            frame = estimators.k[kPrediction] * wetGain * 0.777 + dry * dryGain;
        },
        kSilencingFrame);
    estimators.store(estimatorL, estimatorR);
}

template void Rikeng::processSamples<float>(float**, float**, int32);
template void Rikeng::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Rikeng, kFilterCategory, 274, true, "Rikeng is not a real filter!", "2024-03-10", {})
} // namespace taviromnivar::Rikeng
