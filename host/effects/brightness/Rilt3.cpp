/*
 * Derives one set of gains per block from the two controls and the rate, then replaces each stereo
 * frame with the estimator's result, whose state lives in kalmanState between blocks.
 */
#include "Rilt3.h"

#include "BrightnessCommon.h"
#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"

namespace taviromnivar::Rilt3
{
TAVIR_REGISTER_EFFECT(Rilt3, brightness::kBrightnessCategory, 62, true,
                      "Rilt3 creates a new form of air-band EQ based on Kalman filtering.", "2024-03-10", {})

template <typename T> void Rilt3::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace brightness;
    const AirBandGains gains = airBandGains(param[kAir], param[kGnd], overallScale(sampleRate));

    // Both channels run side by side, one lane each, their estimators held in pairs for
    // the block.
    AirBandPairs estimator;
    estimator.load(kalmanState, kalmanState + kGroup);
    processFramePairs<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                         [&](StereoPair& x) { x = estimator.sample(x, gains); });
    // Without this write-back the next block would start from stale state; the two offsets must
    // match those of the load.
    estimator.store(kalmanState, kalmanState + kGroup);
}

template void Rilt3::processSamples<float>(float**, float**, int32);
template void Rilt3::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Rilt3
