#include "Keflork2.h"

#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::Keflork2
{
template <typename T> void Keflork2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    double corner = steepCorner(param[kFreq], scale);
    if (corner < kLowestCorner) corner = kLowestCorner;
    const double resoSquared = std::pow(static_cast<double>(param[kReso]), 2);
    const double qScale = resoSquared + 1.0;
    const double gainScale = 1.0 - resoSquared;
    filterStage.glideTo(corner, qScale);
    high.shift(param[kHigh] * gainScale);
    low.shift(param[kLow] * gainScale);
    // Only while "Reso" is 0 can the targets allow it.
    const bool passThrough = param[kFreq] == 1.0f && high.paramTo <= 0.0 && low.paramTo >= 1.0;

    // Both channels side by side, one lane each, the section states held in pairs
    // across the block; the coefficients ramp two at a time in the block's copy.
    GlidingLowpassChain::PairStates states = filterStage.loadStates();
    GlidingLowpassChain::PairRamps ramps = filterStage.loadRamps();
    // The frames read, guarded, stepped and dithered as pairs, and the whole in the AVX
    // forms where the processor has them.
    int32 framesLeft = sampleFrames;
    inWideLanesWherePresent(
        [&]
        {
            processFramePairs<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair& x)
                {
                    --framesLeft;
                    GlidingLowpassChain::ramp(ramps, static_cast<double>(framesLeft) / sampleFrames);
                    const double highGain = high.at(framesLeft, sampleFrames);
                    const double lowGain = low.at(framesLeft, sampleFrames);
                    const StereoPair lows = GlidingLowpassChain::run(x, states, ramps);
                    if (passThrough) return;
                    x = (x - lows) * highGain + lows * lowGain;
                },
                kSilencingFrame);
        });
    filterStage.storeStates(states);
    filterStage.finishRamps(sampleFrames);
}

template void Keflork2::processSamples<float>(float**, float**, int32);
template void Keflork2::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Keflork2, kFilterCategory, 273, true,
                      "Keflork2 is Keflork, but with control smoothing and a new resonance booster.",
                      "2022-11-21", {})
} // namespace taviromnivar::Keflork2
