#include "Keflork3.h"

#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::Keflork3
{
Corners cornersOf(double iso, double q, double scale)
{
    const double upperPosition = 2.0 * iso * (1.0 - q) + q * iso;
    const double lowerPosition = (2.0 * iso - 1.0) * (1.0 - q) + q * iso;
    Corners c;
    c.upper = steepCorner(std::min(1.0, upperPosition), scale);
    if (c.upper < kLowestCorner) c.upper = kLowestCorner;
    c.lower = steepCorner(std::max(0.0, lowerPosition), scale);
    if (c.lower < kLowestCorner) c.lower = kLowestCorner;
    return c;
}

template <typename T> void Keflork3::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const Corners corners = cornersOf(param[kIso], param[kQ], overallScale(sampleRate));
    upperStage.glideTo(corners.upper, 1.0);
    lowerStage.glideTo(corners.lower, 1.0);

    // Both channels side by side, one lane each, the section states held in pairs
    // across the block, the coefficients ramped two at a time in the block's copies; the
    // clips stay per channel.
    GlidingLowpassChain::PairStates upperStates = upperStage.loadStates();
    GlidingLowpassChain::PairStates lowerStates = lowerStage.loadStates();
    GlidingLowpassChain::PairRamps upperRamps = upperStage.loadRamps();
    GlidingLowpassChain::PairRamps lowerRamps = lowerStage.loadRamps();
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
                    const double t = static_cast<double>(framesLeft) / sampleFrames;
                    GlidingLowpassChain::ramp(upperRamps, t);
                    GlidingLowpassChain::ramp(lowerRamps, t);
                    const StereoPair lows = GlidingLowpassChain::run(x, lowerStates, lowerRamps);
                    const StereoPair bands = GlidingLowpassChain::run(x - lows, upperStates, upperRamps);
                    x = pairOf(clipL.run(bands[0]), clipR.run(bands[1]));
                },
                kSilencingFrame);
        });
    upperStage.storeStates(upperStates);
    lowerStage.storeStates(lowerStates);
    upperStage.finishRamps(sampleFrames);
    lowerStage.finishRamps(sampleFrames);
}

template void Keflork3::processSamples<float>(float**, float**, int32);
template void Keflork3::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Keflork3, kFilterCategory, 260, true,
                      "Keflork3 is Keflork2, but on one slider, with a band-narrower control.", "2024-08-18",
                      {"Basic", "Recommended", "Latest"})
} // namespace taviromnivar::Keflork3
