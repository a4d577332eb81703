#include "Rikeng.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Rikeng
{
template <typename T> void Rikeng::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double r = estimatorStrength(param[kRikeng]);
    const double invWet = param[kInvWet];
    const double wetGain = 2.0 * invWet - 1.0;
    const double dryGain = std::min(1.0, 2.0 - 2.0 * invWet);
    const double blend = estimatorBlend(r);

    // Both channels side by side, one lane each, the estimators held in pairs across the block.
    EstimatorPair estimators = EstimatorPair::load(estimatorL, estimatorR);
    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const StereoPair dry = pairOf(sampleL, sampleR);
            estimators.step(dry, r, blend);
            const StereoPair out = estimators.k[kPrediction] * wetGain * 0.777 + dry * dryGain;
            sampleL = out[0];
            sampleR = out[1];
        },
        kSilencingFrame);
    estimators.store(estimatorL, estimatorR);
}

template void Rikeng::processSamples<float>(float**, float**, int32);
template void Rikeng::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Rikeng, kFilterCategory, 274, true, "Rikeng is not a real filter!", "2024-03-10", {})
} // namespace taviromnivar::Rikeng
