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
    // A chain whose corner moves sweeps in modal form; both chains of a fresh instance rise
    // from silence across the first block.
    const bool upperModal = upperStage.glidesModally();
    const bool lowerModal = lowerStage.glidesModally();
    const bool fadesIn = upperStage.fadesIn();
    if (upperModal) upperStage.toModal(upperStates);
    if (lowerModal) lowerStage.toModal(lowerStates);
    const auto runChain = [](const GlidingLowpassChain& chain, bool modal, StereoPair x,
                             GlidingLowpassChain::PairStates& states, GlidingLowpassChain::PairRamps& ramps,
                             double t)
    {
        if (modal)
        {
            ModalLowpass sections[7];
            chain.modalAt(t, sections);
            return GlidingLowpassChain::runModal(x, states, sections);
        }
        GlidingLowpassChain::ramp(ramps, t);
        return GlidingLowpassChain::run(x, states, ramps);
    };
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
                    const double fade = fadesIn ? GlidingLowpassChain::fadeAt(t) : 1.0;
                    StereoPair lows = runChain(lowerStage, lowerModal, x, lowerStates, lowerRamps, t);
                    if (fadesIn) lows *= fade;
                    StereoPair bands = runChain(upperStage, upperModal, x - lows, upperStates, upperRamps, t);
                    if (fadesIn) bands *= fade;
                    x = pairOf(clipL.run(bands[0]), clipR.run(bands[1]));
                },
                kSilencingFrame);
        });
    if (upperModal) upperStage.fromModal(upperStates);
    if (lowerModal) lowerStage.fromModal(lowerStates);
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
