#include "Keflork2.h"

#include "host/TavirRegistry.h"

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
    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR, int32 framesLeft)
        {
            GlidingLowpassChain::ramp(ramps, static_cast<double>(framesLeft) / sampleFrames);
            const double highGain = high.at(framesLeft, sampleFrames);
            const double lowGain = low.at(framesLeft, sampleFrames);
            const StereoPair x = pairOf(sampleL, sampleR);
            const StereoPair lows = GlidingLowpassChain::run(x, states, ramps);
            if (passThrough) return;
            const StereoPair out = (x - lows) * highGain + lows * lowGain;
            sampleL = out[0];
            sampleR = out[1];
        },
        kSilencingFrame);
    filterStage.storeStates(states);
    filterStage.finishRamps(sampleFrames);
}

template void Keflork2::processSamples<float>(float**, float**, int32);
template void Keflork2::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Keflork2, kFilterCategory, 273, true,
                      "Keflork2 is Keflork, but with control smoothing and a new resonance booster.",
                      "2022-11-21", {})
} // namespace taviromnivar::Keflork2
